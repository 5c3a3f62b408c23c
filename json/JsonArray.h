#pragma once

#include <cstddef>
#include <memory>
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
    using const_iterator = std::vector<JsonValue>::const_iterator;

    // A new empty array on every call.
    static std::shared_ptr<JsonArray> Empty();
    // Adopts the list without copying it; the reader hands over its working lists this way.
    static std::shared_ptr<JsonArray> FromListInternal(std::vector<JsonValue> &&list);

    explicit JsonArray(std::size_t capacity);
    // Only reachable through FromListInternal.
    JsonArray(AdoptList, std::vector<JsonValue> &&values) noexcept;

    const_iterator begin() const noexcept { return _values.begin(); }
    const_iterator end() const noexcept { return _values.end(); }

  private:
    std::vector<JsonValue> _values;
};

} // namespace Zelvane::Json
