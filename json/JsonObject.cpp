/*
 * Builds objects that own their list and answers lookups by scanning the properties in order,
 * without an index, so a lookup costs time in proportion to their number.
 */
#include "json/JsonObject.h"

#include "json/JsonErrors.h"

namespace Zelvane::Json {

std::shared_ptr<JsonObject> JsonObject::Empty() { return std::make_shared<JsonObject>(std::size_t{0}); }

std::shared_ptr<JsonObject> JsonObject::FromListInternal(PropertyList&& list) {
    return std::make_shared<JsonObject>(std::move(list));
}

JsonObject::JsonObject(std::size_t propertiesCapacity) : _properties(propertiesCapacity) {}

JsonObject::JsonObject(PropertyList&& properties) : _properties(std::move(properties)) {}

const JsonValue& JsonObject::Get(std::string_view propertyName) const {
    for (const JsonProperty& property : _properties) {
        // The caller gets a reference into this object's elements, so it must keep the object
        // alive while using it.
        if (property.Name == propertyName) return property.Value;
    }
    throw JsonException("property with name \"" + std::string(propertyName) + "\" not found");
}

std::shared_ptr<const std::vector<JsonProperty>> JsonObject::GetProperties() const {
    // Created once, on the first call, then shared by all objects without properties.
    static const auto noProperties = std::make_shared<const std::vector<JsonProperty>>();
    if (PropertiesCount() == 0) return noProperties;
    return std::make_shared<const std::vector<JsonProperty>>(_properties.begin(), _properties.end());
}

} // namespace Zelvane::Json
