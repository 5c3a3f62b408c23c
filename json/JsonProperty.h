#pragma once

#include "json/JsonValue.h"

#include <string>

namespace Zelvane::Json {

// One member of an object: a name and its value.
struct JsonProperty {
    JsonProperty(std::string name, JsonValue value) : Name(std::move(name)), Value(std::move(value)) {}

    std::string Name;
    JsonValue Value;
};

} // namespace Zelvane::Json
