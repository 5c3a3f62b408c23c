/*
 * Checks lookup by name, copying of the properties and ownership of the list in JsonObject. The
 * objects are built from short property lists and compared by address where sharing matters: the
 * same address means shared or adopted storage, a different one a copy.
 */
#include "json/JsonObject.h"

#include <gtest/gtest.h>

#include "json/JsonErrors.h"

namespace Zelvane::Json {
namespace {

std::shared_ptr<JsonObject> ObjectOf(JsonObject::PropertyList properties) {
    return JsonObject::FromListInternal(std::move(properties));
}

TEST(JsonObject, GetReturnsTheFirstPropertyOfThatName) {
    // Both properties named a are kept and counted, but a lookup by name reaches only the one with
    // 1, not the one with 3.
    const auto object = ObjectOf({{"a", 1}, {"b", 2}, {"a", 3}});
    EXPECT_EQ(object->PropertiesCount(), 3u);
    EXPECT_EQ(object->Get("a").NumberValue().IntValue(), 1);
    EXPECT_EQ(object->Get("b").NumberValue().IntValue(), 2);
}

TEST(JsonObject, GetComparesNamesExactly) {
    const auto object = ObjectOf({{"a", 1}, {"enable_links_page", "true"}});
    for (const char* name : {"A", " a", "a ", "Enable_links_page", ""}) {
        try {
            object->Get(name);
            ADD_FAILURE() << "found " << name;
        } catch (const JsonException& error) {
            // The message quotes the name exactly as asked for, so a leading or trailing space
            // shows.
            EXPECT_EQ(error.what(), "property with name \"" + std::string(name) + "\" not found");
        }
    }
}

TEST(JsonObject, GetPropertiesCopiesButSharesTheEmptyArray) {
    const auto empty = JsonObject::Empty();
    const auto first = empty->GetProperties();
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(first, empty->GetProperties());
    // An object constructed from a size of 5 still has no properties, so it hands out the same
    // shared empty list.
    EXPECT_EQ(first, JsonObject(std::size_t{5}).GetProperties());

    const auto object = ObjectOf({{"x", "1"}, {"y", "2"}});
    const auto copy = object->GetProperties();
    ASSERT_EQ(copy->size(), 2u);
    EXPECT_EQ((*copy)[0].Name, "x");
    EXPECT_EQ((*copy)[1].Name, "y");
    EXPECT_NE(copy, object->GetProperties());
    EXPECT_NE(&(*copy)[0].Value, &object->Get("x"));
}

TEST(JsonObject, EmptyIsANewInstanceEachCall) {
    // Both are held at once; if the first were freed, the second could land at its address.
    const auto first = JsonObject::Empty();
    const auto second = JsonObject::Empty();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->PropertiesCount(), 0u);
}

TEST(JsonObject, AdoptsTheListItIsGiven) {
    JsonObject::PropertyList list{{"a", 1}};
    const JsonValue* element = &list[0].Value;
    const auto adopted = JsonObject::FromListInternal(std::move(list));
    EXPECT_EQ(&adopted->Get("a"), element);

    JsonObject::PropertyList other{{"b", 2}};
    const JsonValue* otherElement = &other[0].Value;
    const JsonObject constructed(std::move(other));
    EXPECT_EQ(&constructed.Get("b"), otherElement);
}

} // namespace
} // namespace Zelvane::Json
