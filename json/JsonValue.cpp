#include "json/JsonValue.h"

#include <cstring>

#include "json/JsonErrors.h"

namespace Zelvane::Json {

JsonValue::JsonValue(std::optional<std::string_view> text) {
    if (text) {
        SetText(*text);
    } else {
        _storage = Storage::NullText;
    }
}

JsonValue::JsonValue(std::string_view text) { SetText(text); }

JsonValue::JsonValue(std::string_view text, std::pmr::memory_resource* resource) { SetText(text, resource); }

JsonValue::JsonValue(const char* text) {
    if (text != nullptr) SetText(text);
}

void JsonValue::SetText(std::string_view text, std::pmr::memory_resource* resource) {
    if (text.size() <= shortTextCapacity) {
        _storage = Storage::ShortText;
        _shortLength = static_cast<std::uint8_t>(text.size());
        if (!text.empty()) std::memcpy(_shortText, text.data(), text.size());
        return;
    }
    // One block holds the length and the characters.
    const std::size_t length = text.size();
    auto block = resource != nullptr
                     ? std::allocate_shared_for_overwrite<char[]>(
                           std::pmr::polymorphic_allocator<char>(resource), sizeof length + length)
                     : std::make_shared_for_overwrite<char[]>(sizeof length + length);
    std::memcpy(block.get(), &length, sizeof length);
    std::memcpy(block.get() + sizeof length, text.data(), length);
    new (&_sharedText) std::shared_ptr<const char[]>(std::move(block));
    _storage = Storage::SharedText;
}

void JsonValue::Require(JsonValueType type) const {
    if (Type() != type) {
        throw JsonInvalidOperationException("cant cast json value from " + std::string(ToString(Type())) +
                                            " to " + std::string(ToString(type)));
    }
}

std::optional<std::string_view> JsonValue::StringValue() const {
    Require(JsonValueType::String);
    if (_storage == Storage::ShortText) return std::string_view(_shortText, _shortLength);
    if (_storage == Storage::NullText) return std::nullopt;
    std::size_t length;
    std::memcpy(&length, _sharedText.get(), sizeof length);
    return std::string_view(_sharedText.get() + sizeof length, length);
}

const std::shared_ptr<JsonObject>& JsonValue::ObjectValue() const {
    Require(JsonValueType::Object);
    return _objectValue;
}

const std::shared_ptr<JsonArray>& JsonValue::ArrayValue() const {
    Require(JsonValueType::Array);
    return _arrayValue;
}

JsonNumber JsonValue::NumberValue() const {
    Require(JsonValueType::Number);
    return _storage == Storage::Integer ? JsonNumber(_intValue) : JsonNumber(_floatValue);
}

bool JsonValue::BooleanValue() const {
    Require(JsonValueType::Boolean);
    return _booleanValue;
}

} // namespace Zelvane::Json
