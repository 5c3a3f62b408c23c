/*
 * Builds the arrays that own their list; FromListInternal calls new itself because make_shared
 * cannot reach the private constructor it needs.
 */
#include "json/JsonArray.h"

namespace Zelvane::Json {

std::shared_ptr<JsonArray> JsonArray::Empty() { return std::make_shared<JsonArray>(std::size_t{0}); }

std::shared_ptr<JsonArray> JsonArray::FromListInternal(ValueList&& list) {
    return std::shared_ptr<JsonArray>(new JsonArray(std::move(list)));
}

JsonArray::JsonArray(std::size_t capacity) : _values(capacity) {}

JsonArray::JsonArray(ValueList&& values) : _values(std::move(values)) {}

} // namespace Zelvane::Json
