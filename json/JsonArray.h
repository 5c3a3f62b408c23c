#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

#include "json/JsonValue.h"

namespace Zelvane::Json {

// The elements of an array in document order. Shared by reference and never
// changed after construction.
class JsonArray final {
    struct AdoptList {
        explicit AdoptList() = default;
    };

public:
    // The list keeps the memory resource it was made with; the reader makes its
    // lists from the document's arena, and the array node comes from the same one.
    using ValueList = std::pmr::vector<JsonValue>;
    using const_iterator = ValueList::const_iterator;

    // A new empty array on every call.
    static std::shared_ptr<JsonArray> Empty();
    // Adopts the list without copying it; the reader hands over its working lists this way.
    static std::shared_ptr<JsonArray> FromListInternal(ValueList&& list);

    explicit JsonArray(std::size_t capacity);
    // Only reachable through FromListInternal.
    JsonArray(AdoptList, ValueList&& values) noexcept;

    const_iterator begin() const noexcept { return _values.begin(); }
    const_iterator end() const noexcept { return _values.end(); }

private:
    ValueList _values;
};

} // namespace Zelvane::Json
