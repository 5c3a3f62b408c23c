#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json/JsonCell.h"
#include "json/JsonNumber.h"
#include "json/JsonValueType.h"

namespace Zelvane::Json {

class JsonObject;
class JsonArray;

// A tagged value of 16 bytes, copied by value. It holds exactly one payload, the
// one its type selects, so every other payload reads as absent. Objects, arrays and
// long texts are shared between copies; none of them is ever changed once built.
// Short texts live inside the value itself.
//
// A value inside a read document borrows its payload from the document; a copy of
// it made anywhere else holds the document, so it stays valid on its own.
class JsonValue final {
public:
    // The Null value.
    JsonValue() noexcept : _cell(JsonCell::Of(JsonCellKind::Null)) {}
    static JsonValue Null() noexcept { return JsonValue(); }

    explicit JsonValue(JsonNumber number) noexcept
        : _cell(number.IsInteger() ? JsonCell::Integer(number.IntValue())
                                   : JsonCell::Float(number.FloatValue())) {}
    // A String holding the text; a null text stays a String holding null.
    explicit JsonValue(std::optional<std::string_view> text);

    // Conversions. Only the one from a nullable C string maps null to the Null value;
    // a null object or array reference stays an Object or Array holding null.
    JsonValue(bool value) noexcept : _cell(JsonCell::Boolean(value)) {}
    JsonValue(float value) noexcept : _cell(JsonCell::Float(value)) {}
    JsonValue(std::int32_t value) noexcept : _cell(JsonCell::Integer(value)) {}
    JsonValue(std::string_view text);
    JsonValue(const std::string& text) : JsonValue(std::string_view(text)) {}
    JsonValue(const char* text);
    JsonValue(std::shared_ptr<JsonObject> object);
    JsonValue(std::shared_ptr<JsonArray> array);

    JsonValue(const JsonValue& other) noexcept : _cell(other._cell) {
        if (PointsToShared(_cell.Kind())) Acquire();
    }
    JsonValue(JsonValue&& other) noexcept : _cell(other._cell) {
        if (IsHolding(_cell.Kind())) {
            other._cell = JsonCell::Of(JsonCellKind::Null);
        } else if (PointsToShared(_cell.Kind())) {
            Acquire();
        }
    }
    JsonValue& operator=(const JsonValue& other) noexcept {
        if (this != &other) {
            JsonValue copy(other);
            Swap(copy);
        }
        return *this;
    }
    JsonValue& operator=(JsonValue&& other) noexcept {
        if (this != &other) {
            JsonValue moved(std::move(other));
            Swap(moved);
        }
        return *this;
    }
    ~JsonValue() {
        if (IsHolding(_cell.Kind())) Release();
    }

    JsonValueType Type() const noexcept {
        switch (_cell.Kind()) {
        case JsonCellKind::Null:
            return JsonValueType::Null;
        case JsonCellKind::Boolean:
            return JsonValueType::Boolean;
        case JsonCellKind::Integer:
        case JsonCellKind::Float:
            return JsonValueType::Number;
        case JsonCellKind::NullText:
        case JsonCellKind::ShortText:
        case JsonCellKind::DocumentText:
        case JsonCellKind::HeldText:
            return JsonValueType::String;
        case JsonCellKind::DocumentObject:
        case JsonCellKind::HeldObject:
        case JsonCellKind::SharedObject:
            return JsonValueType::Object;
        case JsonCellKind::DocumentArray:
        case JsonCellKind::HeldArray:
        case JsonCellKind::SharedArray:
            return JsonValueType::Array;
        }
        return JsonValueType::Null;
    }

    // Typed access fails with an invalid-operation error naming both types unless the
    // value is of the asked type. StringValue gives no text for a String holding null;
    // the text it gives lives as long as the value or a copy of it. A document's
    // object or array comes with a reference that holds the document.
    std::optional<std::string_view> StringValue() const;
    std::shared_ptr<JsonObject> ObjectValue() const;
    std::shared_ptr<JsonArray> ArrayValue() const;
    JsonNumber NumberValue() const;
    bool BooleanValue() const;

private:
    friend class JsonText;
    friend class JsonDocumentBuilder;
    friend struct JsonProperty;

    // A value that borrows what the cell points to, or a plain one.
    explicit JsonValue(const JsonCell& cell) noexcept : _cell(cell) {}

    static constexpr bool PointsToShared(JsonCellKind kind) noexcept {
        return kind >= JsonCellKind::DocumentText;
    }
    static constexpr bool IsHolding(JsonCellKind kind) noexcept { return kind >= JsonCellKind::HeldText; }

    void SetText(std::string_view text);
    // The text of a String that holds one.
    std::string_view Text() const noexcept {
        if (_cell.Kind() == JsonCellKind::ShortText) return _cell.ShortTextView();
        if (_cell.Kind() == JsonCellKind::NullText) return std::string_view();
        return std::string_view(_cell.Pointer<const char>(), _cell.Length());
    }
    // Turns a copied cell into one that holds its payload's owner.
    void Acquire() noexcept;
    void Release() noexcept;
    void Swap(JsonValue& other) noexcept { std::swap(_cell, other._cell); }
    void Require(JsonValueType type) const;

    JsonCell _cell;
};

static_assert(sizeof(JsonValue) == 16);

} // namespace Zelvane::Json
