/*
 * Lists the types a json value can report and gives the word that cast errors print for each.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace Zelvane::Json {

enum class JsonValueType : std::int32_t {
    Null = 0,
    Object = 1,
    Array = 2,
    Number = 3,
    String = 4,
    Boolean = 5,
};

// The member name, as the cast errors write it.
constexpr std::string_view ToString(JsonValueType type) noexcept {
    switch (type) {
    case JsonValueType::Null:
        return "Null";
    case JsonValueType::Object:
        return "Object";
    case JsonValueType::Array:
        return "Array";
    case JsonValueType::Number:
        return "Number";
    case JsonValueType::String:
        return "String";
    case JsonValueType::Boolean:
        return "Boolean";
    }
    // Reached only by a number cast to the enum that matches no member; a new member needs its own
    // case above.
    return "Unknown";
}

} // namespace Zelvane::Json
