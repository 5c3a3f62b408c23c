#pragma once

// Shared by the json tests: a compact, type-tagged rendering of a document for
// tables of expected results, and the oracle every outside input must satisfy.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>

#include <gtest/gtest.h>

#include "json/JsonArray.h"
#include "json/JsonErrors.h"
#include "json/JsonObject.h"
#include "json/JsonReader.h"
#include "json/JsonWriter.h"

namespace Zelvane::Json::Testing {

// {name:value,...} with integers as digits, floats with a trailing f, strings
// quoted raw, and [..] for arrays.
inline std::string Describe(const JsonObject& object);

inline std::string Describe(const JsonValue& value) {
    switch (value.Type()) {
    case JsonValueType::Null:
        return "null";
    case JsonValueType::Boolean:
        return value.BooleanValue() ? "true" : "false";
    case JsonValueType::Number: {
        const JsonNumber number = value.NumberValue();
        return number.ToString(std::locale::classic()) + (number.IsInteger() ? "" : "f");
    }
    case JsonValueType::String: {
        const auto text = value.StringValue();
        return text ? "\"" + std::string(*text) + "\"" : "<null text>";
    }
    case JsonValueType::Object:
        return value.ObjectValue() ? Describe(*value.ObjectValue()) : "<null object>";
    case JsonValueType::Array: {
        if (!value.ArrayValue()) return "<null array>";
        std::string out = "[";
        for (const JsonValue& element : *value.ArrayValue()) {
            if (out.size() > 1) out += ",";
            out += Describe(element);
        }
        return out + "]";
    }
    }
    return "<bad type>";
}

inline std::string Describe(const JsonObject& object) {
    std::string out = "{";
    for (const JsonProperty& property : object) {
        if (out.size() > 1) out += ",";
        out += std::string(property.Name.View()) + ":" + Describe(property.Value);
    }
    return out + "}";
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path FixturePath(const std::string& relative) {
    return std::filesystem::path(ZELVANE_SOURCE_DIR) / "tests" / "fixtures" / "json" / relative;
}

// What outside input may do to the reader: give a document, or fail with one of
// the reader's own error kinds. A document must also survive the writer: its
// indented form reads back to the same document. Any other exception escapes to
// the test, which then fails.
inline void ExpectDocumentOrReaderError(const JsonReader& reader, const std::string& text,
                                        const std::string& name) {
    std::shared_ptr<JsonObject> document;
    try {
        document = reader.Parse(std::string_view(text));
    } catch (const std::exception& error) {
        if (IsReaderError(error)) return;
        throw;
    }
    ASSERT_NE(document, nullptr) << name;
    const std::string written = JsonWriter::WriteIndented(*document);
    const auto reread = reader.Parse(std::string_view(written));
    EXPECT_EQ(Describe(*reread), Describe(*document)) << name;
    EXPECT_EQ(JsonWriter::WriteIndented(*reread), written) << name;
}

} // namespace Zelvane::Json::Testing
