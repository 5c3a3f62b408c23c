#pragma once

#include "json/JsonNumber.h"
#include "json/JsonValueType.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Zelvane::Json {

class JsonObject;
class JsonArray;

// A tagged value, copied by value. It holds exactly one payload, the one its type
// selects, so every other payload reads as absent. Objects, arrays and texts are
// shared between copies; none of them is ever changed once built.
class JsonValue final {
public:
    // The Null value.
    JsonValue() noexcept = default;
    static JsonValue Null() noexcept { return JsonValue(); }

    explicit JsonValue(JsonNumber number) noexcept : _value(number) {}
    // A String holding the text; a null text stays a String holding null.
    explicit JsonValue(std::optional<std::string> text);

    // Conversions. Only the one from a nullable C string maps null to the Null value;
    // a null object or array reference stays an Object or Array holding null.
    JsonValue(bool value) noexcept : _value(value) {}
    JsonValue(float value) noexcept : _value(JsonNumber(value)) {}
    JsonValue(std::int32_t value) noexcept : _value(JsonNumber(value)) {}
    JsonValue(std::string text);
    JsonValue(const char* text);
    JsonValue(std::shared_ptr<JsonObject> object) noexcept : _value(std::move(object)) {}
    JsonValue(std::shared_ptr<JsonArray> array) noexcept : _value(std::move(array)) {}

    JsonValueType Type() const noexcept { return static_cast<JsonValueType>(_value.index()); }

    // Typed access fails with an invalid-operation error naming both types unless the
    // value is of the asked type. StringValue gives nullptr for a String holding null.
    const std::string* StringValue() const;
    const std::shared_ptr<JsonObject>& ObjectValue() const;
    const std::shared_ptr<JsonArray>& ArrayValue() const;
    JsonNumber NumberValue() const;
    bool BooleanValue() const;

private:
    // Alternatives in the order of JsonValueType, so the index is the type.
    using Payload = std::variant<std::monostate, std::shared_ptr<JsonObject>, std::shared_ptr<JsonArray>,
                                 JsonNumber, std::shared_ptr<const std::string>, bool>;
    static_assert(std::variant_size_v<Payload> == static_cast<std::size_t>(JsonValueType::Boolean) + 1);

    template <JsonValueType type>
    const std::variant_alternative_t<static_cast<std::size_t>(type), Payload>& Get() const;

    Payload _value;
};

} // namespace Zelvane::Json
