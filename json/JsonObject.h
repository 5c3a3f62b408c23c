#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "json/JsonElements.h"
#include "json/JsonProperty.h"

namespace Zelvane::Json {

// The members of an object in document order; a name may occur more than once.
// Shared by reference and never changed after construction. An object the reader
// made lives in its document's memory with its members right behind it; any
// other object owns a list.
class JsonObject final {
public:
    using PropertyList = std::vector<JsonProperty>;
    using const_iterator = const JsonProperty*;

    // A new empty object on every call.
    static std::shared_ptr<JsonObject> Empty();
    // Adopts the list without copying it.
    static std::shared_ptr<JsonObject> FromListInternal(PropertyList&& list);

    explicit JsonObject(std::size_t propertiesCapacity);
    // Adopts the list.
    explicit JsonObject(PropertyList&& properties);
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    std::size_t PropertiesCount() const noexcept { return _properties.size(); }

    // The value of the first property of that name (compared exactly); a JsonException
    // when there is none.
    const JsonValue& Get(std::string_view propertyName) const;

    // A copy of the properties, or one shared empty array when there are none.
    std::shared_ptr<const std::vector<JsonProperty>> GetProperties() const;

    const_iterator begin() const noexcept { return _properties.begin(); }
    const_iterator end() const noexcept { return _properties.end(); }

    // Package-internal: the document the object lives in, or null when the reader did
    // not make it.
    JsonDocument* DocumentInternal() const noexcept { return _properties.Document(); }

private:
    friend class JsonDocumentBuilder;

    // The reader's object over members it placed in the document.
    JsonObject(const JsonProperty* begin, const JsonProperty* end, JsonDocument* document) noexcept
        : _properties(begin, end, document) {}

    JsonElements<JsonProperty> _properties;
};

} // namespace Zelvane::Json
