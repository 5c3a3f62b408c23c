#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "json/JsonNumber.h"
#include "json/JsonValueType.h"

namespace Zelvane::Json {

class JsonObject;
class JsonArray;

// A tagged value, copied by value. It holds exactly one payload, the one its type
// selects, so every other payload reads as absent. Objects, arrays and long texts
// are shared between copies; none of them is ever changed once built. Short texts
// live inside the value itself, so most strings of a document cost no allocation.
class JsonValue final {
public:
    // The Null value.
    JsonValue() noexcept {}
    static JsonValue Null() noexcept { return JsonValue(); }

    explicit JsonValue(JsonNumber number) noexcept {
        if (number.IsInteger()) {
            _storage = Storage::Integer;
            _intValue = number.IntValue();
        } else {
            _storage = Storage::Float;
            _floatValue = number.FloatValue();
        }
    }
    // A String holding the text; a null text stays a String holding null.
    explicit JsonValue(std::optional<std::string_view> text);

    // Conversions. Only the one from a nullable C string maps null to the Null value;
    // a null object or array reference stays an Object or Array holding null.
    JsonValue(bool value) noexcept : _storage(Storage::Boolean), _booleanValue(value) {}
    JsonValue(float value) noexcept : _storage(Storage::Float), _floatValue(value) {}
    JsonValue(std::int32_t value) noexcept : _storage(Storage::Integer), _intValue(value) {}
    JsonValue(std::string_view text);
    JsonValue(const std::string& text) : JsonValue(std::string_view(text)) {}
    JsonValue(const char* text);
    // A String whose text, when too long to live inside the value, is taken from the
    // resource; the reader passes the document's arena.
    JsonValue(std::string_view text, std::pmr::memory_resource* resource);
    JsonValue(std::shared_ptr<JsonObject> object) noexcept : _storage(Storage::Object) {
        new (&_objectValue) std::shared_ptr<JsonObject>(std::move(object));
    }
    JsonValue(std::shared_ptr<JsonArray> array) noexcept : _storage(Storage::Array) {
        new (&_arrayValue) std::shared_ptr<JsonArray>(std::move(array));
    }

    JsonValue(const JsonValue& other) noexcept { CopyFrom(other); }
    JsonValue(JsonValue&& other) noexcept { MoveFrom(other); }
    JsonValue& operator=(const JsonValue& other) noexcept {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    JsonValue& operator=(JsonValue&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~JsonValue() { Reset(); }

    JsonValueType Type() const noexcept {
        switch (_storage) {
        case Storage::Null:
            return JsonValueType::Null;
        case Storage::Object:
            return JsonValueType::Object;
        case Storage::Array:
            return JsonValueType::Array;
        case Storage::Integer:
        case Storage::Float:
            return JsonValueType::Number;
        case Storage::Boolean:
            return JsonValueType::Boolean;
        case Storage::NullText:
        case Storage::ShortText:
        case Storage::SharedText:
            return JsonValueType::String;
        }
        return JsonValueType::Null;
    }

    // Typed access fails with an invalid-operation error naming both types unless the
    // value is of the asked type. StringValue gives no text for a String holding null;
    // the text it gives lives as long as the value or a copy of it.
    std::optional<std::string_view> StringValue() const;
    const std::shared_ptr<JsonObject>& ObjectValue() const;
    const std::shared_ptr<JsonArray>& ArrayValue() const;
    JsonNumber NumberValue() const;
    bool BooleanValue() const;

private:
    // A number is kept as the one member of JsonNumber that holds it.
    enum class Storage : std::uint8_t {
        Null,
        Object,
        Array,
        Integer,
        Float,
        Boolean,
        NullText,
        ShortText,
        SharedText
    };
    static constexpr std::size_t shortTextCapacity = 16;

    // Only on a value that holds nothing yet.
    void SetText(std::string_view text, std::pmr::memory_resource* resource = nullptr);
    void Require(JsonValueType type) const;
    void CopyFrom(const JsonValue& other) noexcept {
        switch (other._storage) {
        case Storage::Object:
            new (&_objectValue) std::shared_ptr<JsonObject>(other._objectValue);
            break;
        case Storage::Array:
            new (&_arrayValue) std::shared_ptr<JsonArray>(other._arrayValue);
            break;
        case Storage::SharedText:
            new (&_sharedText) std::shared_ptr<const char[]>(other._sharedText);
            break;
        default:
            CopyPlain(other);
            break;
        }
        _storage = other._storage;
    }

    // The source is left as the Null value.
    void MoveFrom(JsonValue& other) noexcept {
        switch (other._storage) {
        case Storage::Object:
            new (&_objectValue) std::shared_ptr<JsonObject>(std::move(other._objectValue));
            break;
        case Storage::Array:
            new (&_arrayValue) std::shared_ptr<JsonArray>(std::move(other._arrayValue));
            break;
        case Storage::SharedText:
            new (&_sharedText) std::shared_ptr<const char[]>(std::move(other._sharedText));
            break;
        default:
            CopyPlain(other);
            break;
        }
        _storage = other._storage;
        other.Reset();
    }

    // The payloads without an owner, each copied as it was written.
    void CopyPlain(const JsonValue& other) noexcept {
        switch (other._storage) {
        case Storage::Integer:
            _intValue = other._intValue;
            break;
        case Storage::Float:
            _floatValue = other._floatValue;
            break;
        case Storage::Boolean:
            _booleanValue = other._booleanValue;
            break;
        case Storage::ShortText:
            _shortLength = other._shortLength;
            std::memcpy(_shortText, other._shortText, shortTextCapacity);
            break;
        default:
            break;
        }
    }

    void Reset() noexcept {
        switch (_storage) {
        case Storage::Object:
            _objectValue.~shared_ptr();
            break;
        case Storage::Array:
            _arrayValue.~shared_ptr();
            break;
        case Storage::SharedText:
            _sharedText.~shared_ptr();
            break;
        default:
            break;
        }
        _storage = Storage::Null;
    }

    Storage _storage = Storage::Null;
    std::uint8_t _shortLength = 0;
    union {
        bool _booleanValue;
        std::int32_t _intValue;
        float _floatValue;
        char _shortText[shortTextCapacity];
        // A shared text: its length, then its characters.
        std::shared_ptr<const char[]> _sharedText;
        std::shared_ptr<JsonObject> _objectValue;
        std::shared_ptr<JsonArray> _arrayValue;
    };
};

} // namespace Zelvane::Json
