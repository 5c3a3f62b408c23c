#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zelvane::Json {

class JsonDocument;

// The members of a container: a run of elements in its document's memory, or a
// list the container owns. 24 bytes either way.
template <class Element> class JsonElements final {
public:
    using List = std::vector<Element>;

    JsonElements() noexcept = default;
    // An empty list that reserves that many slots; none for 0.
    explicit JsonElements(std::size_t capacity) {
        if (capacity == 0) return;
        List list;
        list.reserve(capacity);
        Adopt(std::move(list));
    }
    // Adopts the list without copying it.
    explicit JsonElements(List&& list) { Adopt(std::move(list)); }
    JsonElements(const Element* begin, const Element* end, JsonDocument* document) noexcept
        : _begin(begin), _end(end), _storage(reinterpret_cast<std::uintptr_t>(document)) {}
    JsonElements(const JsonElements&) = delete;
    JsonElements& operator=(const JsonElements&) = delete;
    // A document's run is freed with its document.
    ~JsonElements() {
        if ((_storage & ownedList) != 0) delete reinterpret_cast<List*>(_storage & ~ownedList);
    }

    const Element* begin() const noexcept { return _begin; }
    const Element* end() const noexcept { return _end; }
    std::size_t size() const noexcept { return static_cast<std::size_t>(_end - _begin); }

    // The document the run lives in; null for a list.
    JsonDocument* Document() const noexcept {
        return (_storage & ownedList) != 0 ? nullptr : reinterpret_cast<JsonDocument*>(_storage);
    }

private:
    static constexpr std::uintptr_t ownedList = 1;

    void Adopt(List&& list) {
        auto* owned = new List(std::move(list));
        _begin = owned->data();
        _end = _begin + owned->size();
        _storage = reinterpret_cast<std::uintptr_t>(owned) | ownedList;
    }

    const Element* _begin = nullptr;
    const Element* _end = nullptr;
    // The document, or the owned list tagged with the low bit, or 0 for neither.
    std::uintptr_t _storage = 0;
};

} // namespace Zelvane::Json
