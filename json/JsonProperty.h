#pragma once

#include "json/JsonText.h"
#include "json/JsonValue.h"

namespace Zelvane::Json {

// One member of an object: a name and its value.
struct JsonProperty {
    JsonProperty(JsonText name, JsonValue value) noexcept : Name(std::move(name)), Value(std::move(value)) {}

    JsonText Name;
    JsonValue Value;

private:
    friend class JsonDocumentBuilder;

    // The reader's members, which borrow from their document.
    JsonProperty(const JsonCell& name, const JsonCell& value) noexcept : Name(name), Value(value) {}
};

static_assert(sizeof(JsonProperty) == 32);

} // namespace Zelvane::Json
