/*
 * Pins the exact text WriteIndented produces, then checks that such text reads back unchanged.
 * Documents come from the reader, or are built by hand where they hold values JSON has no notation
 * for.
 */
#include <limits>

#include <gtest/gtest.h>

#include "json/JsonTestSupport.h"

namespace Zelvane::Json {
namespace {

// A repeated name is kept, in source order, so "a" appears twice. The float 1e5 comes out as
// 100000.0, whose fraction keeps it distinct from an integer.
TEST(JsonWriter, WritesEveryKindIndented) {
    const auto document =
        JsonReader().Parse(R"({"s":"x\"y\u00e9","i":-5,"f":2.5,"g":1e5,"t":true,"n":null,"o":{},"a":[],)"
                           R"("nested":{"list":[1,{"k":false}]},"a":"again"})");
    EXPECT_EQ(JsonWriter::WriteIndented(*document), R"({
  "s": "x\"y\u00e9",
  "i": -5,
  "f": 2.5,
  "g": 100000.0,
  "t": true,
  "n": null,
  "o": {},
  "a": [],
  "nested": {
    "list": [
      1,
      {
        "k": false
      }
    ]
  },
  "a": "again"
})");
    EXPECT_EQ(JsonWriter::WriteIndented(*JsonObject::Empty()), "{}");
}

// These values turn into a plain null and lose their type on rereading, so the text is compared
// directly instead of through the round-trip check.
TEST(JsonWriter, WritesWhatJsonCannotHoldAsNull) {
    const auto document = JsonObject::FromListInternal({
        {"text", JsonValue(std::optional<std::string_view>())},
        {"object", std::shared_ptr<JsonObject>()},
        {"array", std::shared_ptr<JsonArray>()},
        {"infinity", std::numeric_limits<float>::infinity()},
    });
    EXPECT_EQ(JsonWriter::WriteIndented(*document),
              "{\n  \"text\": null,\n  \"object\": null,\n  \"array\": null,\n  \"infinity\": null\n}");
}

TEST(JsonWriter, OutputReadsBackAsTheSameDocument) {
    const JsonReader reader;
    // The numbers include the largest float and one that rounds to the smallest subnormal, so the
    // writer must print enough digits.
    for (const char* text : {
             R"({"a":[1.0,2e3,-0.015,3.4028235e38,1e-45,7],"b":{"c":"raw \\ \" \n"},"d":[[[]]]})",
             "{\"multi\nline\":\"value\twith tab\"}",
             R"({"a":1 "b":[truefalse null] ,"c":{,"d":0}})",
         }) {
        Testing::ExpectDocumentOrReaderError(reader, text, text);
    }
}

} // namespace
} // namespace Zelvane::Json
