#pragma once

#include <string>
#include <string_view>

#include "json/JsonValue.h"

namespace Zelvane::Json {

// One member of an object: a name and its value.
struct JsonProperty {
    JsonProperty(std::string_view name, const JsonValue& value) : Name(name), Value(value) {}
    JsonProperty(std::string_view name, JsonValue&& value) : Name(name), Value(std::move(value)) {}

    std::string Name;
    JsonValue Value;
};

} // namespace Zelvane::Json
