/*
 * Checks that each call for an empty array returns a separate object, and that an array made from
 * a list takes over its storage and yields its values in order.
 */
#include "json/JsonArray.h"

#include <vector>

#include <gtest/gtest.h>

namespace Zelvane::Json {
namespace {

TEST(JsonArray, EmptyIsANewInstanceEachCall) {
    const auto first = JsonArray::Empty();
    EXPECT_NE(first, JsonArray::Empty());
    EXPECT_EQ(first->begin(), first->end());
}

TEST(JsonArray, AdoptsItsListAndEnumeratesInOrder) {
    JsonArray::ValueList list{1, "two", true};
    // Taken before the move: the same address afterwards means the elements were not copied.
    const JsonValue* element = list.data();
    const auto array = JsonArray::FromListInternal(std::move(list));
    EXPECT_EQ(&*array->begin(), element);

    std::vector<JsonValueType> types;
    for (const JsonValue& value : *array) types.push_back(value.Type());
    EXPECT_EQ(types, (std::vector{JsonValueType::Number, JsonValueType::String, JsonValueType::Boolean}));
}

} // namespace
} // namespace Zelvane::Json
