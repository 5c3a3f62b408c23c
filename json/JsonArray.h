#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "json/JsonElements.h"
#include "json/JsonValue.h"

namespace Zelvane::Json {

// The elements of an array in document order. Shared by reference and never
// changed after construction. An array the reader made lives in its document's
// memory with its elements right behind it; any other array owns a list.
class JsonArray final {
public:
    using ValueList = std::vector<JsonValue>;
    using const_iterator = const JsonValue*;

    // A new empty array on every call.
    static std::shared_ptr<JsonArray> Empty();
    // Adopts the list without copying it.
    static std::shared_ptr<JsonArray> FromListInternal(ValueList&& list);

    explicit JsonArray(std::size_t capacity);
    JsonArray(const JsonArray&) = delete;
    JsonArray& operator=(const JsonArray&) = delete;

    const_iterator begin() const noexcept { return _values.begin(); }
    const_iterator end() const noexcept { return _values.end(); }

    // Package-internal: the document the array lives in, or null when the reader did
    // not make it.
    JsonDocument* DocumentInternal() const noexcept { return _values.Document(); }

private:
    friend class JsonDocumentBuilder;

    explicit JsonArray(ValueList&& values);
    // The reader's array over elements it placed in the document.
    JsonArray(const JsonValue* begin, const JsonValue* end, JsonDocument* document) noexcept
        : _values(begin, end, document) {}

    JsonElements<JsonValue> _values;
};

} // namespace Zelvane::Json
