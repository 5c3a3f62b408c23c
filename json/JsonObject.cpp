#include "json/JsonObject.h"

#include "json/JsonErrors.h"

namespace Zelvane::Json {

std::shared_ptr<JsonObject> JsonObject::Empty() { return std::make_shared<JsonObject>(std::size_t{0}); }

std::shared_ptr<JsonObject> JsonObject::FromListInternal(PropertyList&& list) {
    const std::pmr::polymorphic_allocator<JsonObject> allocator(list.get_allocator());
    return std::allocate_shared<JsonObject>(allocator, std::move(list));
}

JsonObject::JsonObject(std::size_t propertiesCapacity) { _properties.reserve(propertiesCapacity); }

const JsonValue& JsonObject::Get(std::string_view propertyName) const {
    for (const JsonProperty& property : _properties) {
        if (property.Name == propertyName) return property.Value;
    }
    throw JsonException("property with name \"" + std::string(propertyName) + "\" not found");
}

std::shared_ptr<const std::vector<JsonProperty>> JsonObject::GetProperties() const {
    static const auto noProperties = std::make_shared<const std::vector<JsonProperty>>();
    if (_properties.empty()) return noProperties;
    return std::make_shared<const std::vector<JsonProperty>>(_properties.begin(), _properties.end());
}

} // namespace Zelvane::Json
