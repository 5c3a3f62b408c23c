#include "json/JsonValue.h"

#include "json/JsonErrors.h"

namespace Zelvane::Json {

JsonValue::JsonValue(std::optional<std::string> text)
    : _value(text ? std::make_shared<const std::string>(std::move(*text)) : std::shared_ptr<const std::string>())
{
}

JsonValue::JsonValue(std::string text) : _value(std::make_shared<const std::string>(std::move(text))) {}

JsonValue::JsonValue(const char* text)
{
    if (text != nullptr) _value = std::make_shared<const std::string>(text);
}

template <JsonValueType type>
const std::variant_alternative_t<static_cast<std::size_t>(type), JsonValue::Payload>& JsonValue::Get() const
{
    if (Type() != type) {
        throw JsonInvalidOperationException("cant cast json value from " + std::string(ToString(Type())) + " to " +
                                            std::string(ToString(type)));
    }
    return *std::get_if<static_cast<std::size_t>(type)>(&_value);
}

const std::string* JsonValue::StringValue() const
{
    return Get<JsonValueType::String>().get();
}

const std::shared_ptr<JsonObject>& JsonValue::ObjectValue() const
{
    return Get<JsonValueType::Object>();
}

const std::shared_ptr<JsonArray>& JsonValue::ArrayValue() const
{
    return Get<JsonValueType::Array>();
}

JsonNumber JsonValue::NumberValue() const
{
    return Get<JsonValueType::Number>();
}

bool JsonValue::BooleanValue() const
{
    return Get<JsonValueType::Boolean>();
}

} // namespace Zelvane::Json
