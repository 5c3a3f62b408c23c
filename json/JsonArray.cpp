#include "json/JsonArray.h"

namespace Zelvane::Json {

std::shared_ptr<JsonArray> JsonArray::Empty() { return std::make_shared<JsonArray>(std::size_t{0}); }

std::shared_ptr<JsonArray> JsonArray::FromListInternal(ValueList&& list) {
    const std::pmr::polymorphic_allocator<JsonArray> allocator(list.get_allocator());
    return std::allocate_shared<JsonArray>(allocator, AdoptList{}, std::move(list));
}

JsonArray::JsonArray(std::size_t capacity) { _values.reserve(capacity); }

JsonArray::JsonArray(AdoptList, ValueList&& values) noexcept : _values(std::move(values)) {}

} // namespace Zelvane::Json
