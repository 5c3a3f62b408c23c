#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "json/JsonProperty.h"

namespace Zelvane::Json {

// The members of an object in document order; a name may occur more than once.
// Shared by reference and never changed after construction.
class JsonObject final {
public:
    // The list keeps the memory resource it was made with; the reader makes its
    // lists from the document's arena, and the object node comes from the same one.
    using PropertyList = std::pmr::vector<JsonProperty>;
    using const_iterator = PropertyList::const_iterator;

    // A new empty object on every call.
    static std::shared_ptr<JsonObject> Empty();
    // Adopts the list without copying it; the reader hands over its working lists this way.
    static std::shared_ptr<JsonObject> FromListInternal(PropertyList&& list);

    explicit JsonObject(std::size_t propertiesCapacity);
    // Adopts the list.
    explicit JsonObject(PropertyList&& properties) noexcept : _properties(std::move(properties)) {}

    std::size_t PropertiesCount() const noexcept { return _properties.size(); }

    // The value of the first property of that name (compared exactly); a JsonException
    // when there is none.
    const JsonValue& Get(std::string_view propertyName) const;

    // A copy of the properties, or one shared empty array when there are none.
    std::shared_ptr<const std::vector<JsonProperty>> GetProperties() const;

    const_iterator begin() const noexcept { return _properties.begin(); }
    const_iterator end() const noexcept { return _properties.end(); }

private:
    PropertyList _properties;
};

} // namespace Zelvane::Json
