/*
 * Exercises JsonValue purely through its public face: a constructor or conversion picks the type
 * tag, the matching accessor hands the payload back, and an accessor for another type throws. The
 * early tests cover tags, payloads and null inputs, the later ones what must survive copying,
 * assigning and moving. The tests share no state, so their order does not matter.
 */
#include "json/JsonValue.h"

#include <functional>

#include <gtest/gtest.h>

#include "json/JsonArray.h"
#include "json/JsonErrors.h"
#include "json/JsonObject.h"

namespace Zelvane::Json {
namespace {

TEST(JsonValue, DefaultIsNull) {
    EXPECT_EQ(JsonValue().Type(), JsonValueType::Null);
    EXPECT_EQ(JsonValue::Null().Type(), JsonValueType::Null);
}

// The first six cases name JsonValue, the last five rely on implicit conversion, so making one of
// those constructors explicit stops this table from compiling. The literal "x" is the delicate
// one: a character pointer converts to bool by a built-in conversion, which C++ prefers to a
// user-defined one to a string class, so it needs an overload of its own to end up as String.
TEST(JsonValue, EachConstructionGivesItsType) {
    const struct {
        JsonValue value;
        JsonValueType type;
    } cases[] = {
        {JsonValue(JsonNumber(3)), JsonValueType::Number},
        {JsonValue(true), JsonValueType::Boolean},
        {JsonValue(std::optional<std::string_view>("x")), JsonValueType::String},
        {JsonValue(std::string_view("x")), JsonValueType::String},
        {JsonValue(JsonObject::Empty()), JsonValueType::Object},
        {JsonValue(JsonArray::Empty()), JsonValueType::Array},
        {1.5f, JsonValueType::Number},
        {7, JsonValueType::Number},
        {false, JsonValueType::Boolean},
        {std::string("x"), JsonValueType::String},
        {"x", JsonValueType::String},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.Type(), c.type) << ToString(c.type);
}

TEST(JsonValue, PayloadsReadBack) {
    const auto object = JsonObject::Empty();
    const auto array = JsonArray::Empty();
    EXPECT_EQ(*JsonValue("text").StringValue(), "text");
    // Container payloads are compared as pointers, so the value must hand back the very object it
    // was given, not an equal one.
    EXPECT_EQ(JsonValue(object).ObjectValue(), object);
    EXPECT_EQ(JsonValue(array).ArrayValue(), array);
    EXPECT_TRUE(JsonValue(true).BooleanValue());
    EXPECT_EQ(JsonValue(-4).NumberValue().IntValue(), -4);
    EXPECT_FLOAT_EQ(JsonValue(0.25f).NumberValue().FloatValue(), 0.25f);
}

// A null character pointer gives the Null type, while an empty optional gives a String without
// text. On the first, StringValue would throw; on the second it returns nullopt.
TEST(JsonValue, ConvertedNullTextIsNullButConstructedOneIsStringHoldingNull) {
    const char* nullText = nullptr;
    const JsonValue converted = nullText;
    EXPECT_EQ(converted.Type(), JsonValueType::Null);

    // The braces matter: with parentheses this line would declare a function instead of a value.
    const JsonValue constructed{std::optional<std::string_view>()};
    EXPECT_EQ(constructed.Type(), JsonValueType::String);
    EXPECT_EQ(constructed.StringValue(), std::nullopt);
}

// The tag comes from the pointer's static type, not from what it points to. Code that has checked
// the type must therefore still check the pointer before following it.
TEST(JsonValue, NullReferencesKeepTheirContainerType) {
    const JsonValue object = std::shared_ptr<JsonObject>();
    const JsonValue array = std::shared_ptr<JsonArray>();
    EXPECT_EQ(object.Type(), JsonValueType::Object);
    EXPECT_EQ(object.ObjectValue(), nullptr);
    EXPECT_EQ(array.Type(), JsonValueType::Array);
    EXPECT_EQ(array.ArrayValue(), nullptr);
}

// The message names the held type first and the requested one second: JsonValue(5) asked for an
// object gives "from Number to Object". Each of the six types appears once as the held one.
// std::function gives the different lambdas one type, so that they fit in a table.
TEST(JsonValue, AskingForAnotherTypeFailsWithTheCastMessage) {
    const std::function<void(const JsonValue&)> stringValue = [](const JsonValue& v) { v.StringValue(); };
    const std::function<void(const JsonValue&)> objectValue = [](const JsonValue& v) { v.ObjectValue(); };
    const std::function<void(const JsonValue&)> arrayValue = [](const JsonValue& v) { v.ArrayValue(); };
    const std::function<void(const JsonValue&)> numberValue = [](const JsonValue& v) { v.NumberValue(); };
    const std::function<void(const JsonValue&)> booleanValue = [](const JsonValue& v) { v.BooleanValue(); };
    const struct {
        JsonValue value;
        std::function<void(const JsonValue&)> access;
        const char* message;
    } cases[] = {
        {JsonValue(), stringValue, "cant cast json value from Null to String"},
        {JsonValue(5), objectValue, "cant cast json value from Number to Object"},
        {JsonValue(false), stringValue, "cant cast json value from Boolean to String"},
        {JsonValue("x"), arrayValue, "cant cast json value from String to Array"},
        {JsonValue(JsonArray::Empty()), numberValue, "cant cast json value from Array to Number"},
        {JsonValue(JsonObject::Empty()), booleanValue, "cant cast json value from Object to Boolean"},
    };
    for (const auto& c : cases) {
        // ADD_FAILURE is not fatal, so the remaining cases still run after a missing error. An
        // exception of another type is not caught here and ends the test.
        try {
            c.access(c.value);
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const JsonInvalidOperationException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(JsonValue, TextsOfAnyLengthReadBack) {
    // A default string_view has a null data pointer, yet it must read back as empty text and not
    // as nullopt.
    EXPECT_EQ(JsonValue(std::string_view()).StringValue(), "");
    for (const std::size_t length : {0, 1, 15, 16, 17, 100, 5000}) {
        // Different first and last characters reveal a text cut or shifted at either end: length 5
        // gives "axxxz". The guards keep front() off an empty string, and keep 'z' from
        // overwriting the 'a' of a one-character text.
        std::string text(length, 'x');
        if (length > 0) text.front() = 'a';
        if (length > 1) text.back() = 'z';
        EXPECT_EQ(JsonValue(text).StringValue(), text) << length;
    }
}

TEST(JsonValue, CopiesAndMovesKeepThePayload) {
    const std::string longText(40, 'q');
    const JsonValue values[] = {
        JsonValue(),
        JsonValue(true),
        JsonValue(-3),
        JsonValue(1.5f),
        JsonValue("short"),
        JsonValue(longText),
        JsonValue(std::optional<std::string_view>()),
        JsonValue(JsonObject::Empty()),
        JsonValue(JsonArray::Empty()),
    };
    // Types are compared first because an accessor for the wrong type throws. Numbers are compared
    // by their printed form and texts by content, but objects and arrays by pointer, so a copy
    // that cloned its container would fail.
    const auto same = [](const JsonValue& a, const JsonValue& b) {
        if (a.Type() != b.Type()) return false;
        switch (a.Type()) {
        case JsonValueType::Null:
            return true;
        case JsonValueType::Boolean:
            return a.BooleanValue() == b.BooleanValue();
        case JsonValueType::Number:
            return a.NumberValue().ToString() == b.NumberValue().ToString();
        case JsonValueType::String:
            return a.StringValue() == b.StringValue();
        case JsonValueType::Object:
            return a.ObjectValue() == b.ObjectValue();
        case JsonValueType::Array:
            return a.ArrayValue() == b.ArrayValue();
        }
        return false;
    };
    for (const JsonValue& value : values) {
        const JsonValue copied(value);
        EXPECT_TRUE(same(copied, value));
        // The payload travels from value to assigned, then to moved, then to moveAssigned, and is
        // compared with the untouched original after each step. Moved-from values are not read
        // again.
        JsonValue assigned("previous long text that must be released");
        assigned = value;
        EXPECT_TRUE(same(assigned, value));
        // Self-assignment must keep the payload; an operator that released the old payload before
        // taking the new one would lose it here.
        assigned = assigned;
        EXPECT_TRUE(same(assigned, value));
        JsonValue moved(std::move(assigned));
        EXPECT_TRUE(same(moved, value));
        // Starting as an object makes the move assignment replace a container, where the copy
        // assignment above replaced a text.
        JsonValue moveAssigned(JsonObject::Empty());
        moveAssigned = std::move(moved);
        EXPECT_TRUE(same(moveAssigned, value));
    }
}

// Equal data pointers show that both values refer to the same characters, which a comparison of
// contents could not tell from a duplicate.
TEST(JsonValue, CopiesShareALongText) {
    const JsonValue original(std::string(64, 'x'));
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is the subject
    const JsonValue copy = original;
    EXPECT_EQ(copy.StringValue()->data(), original.StringValue()->data());
}

} // namespace
} // namespace Zelvane::Json
