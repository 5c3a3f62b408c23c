#include "json/JsonArray.h"

namespace Zelvane::Json {

std::shared_ptr<JsonArray> JsonArray::Empty() { return std::make_shared<JsonArray>(std::size_t{0}); }

std::shared_ptr<JsonArray> JsonArray::FromListInternal(std::vector<JsonValue> &&list) {
    return std::make_shared<JsonArray>(AdoptList{}, std::move(list));
}

JsonArray::JsonArray(std::size_t capacity) { _values.reserve(capacity); }

JsonArray::JsonArray(AdoptList, std::vector<JsonValue> &&values) noexcept : _values(std::move(values)) {}

} // namespace Zelvane::Json
