#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "json/JsonObject.h"

namespace Zelvane::Json {

// Reads the json dialect of the configuration service into a JsonObject.
//
// The dialect: the document is an object (or the word null, read as an empty
// object); whitespace is only tab, line feed and space; a backslash in a string
// protects the next character and nothing is decoded; commas between members are
// optional and one may lead; numbers are 32-bit integers or 32-bit floats.
//
// The text is UTF-8. Positions in messages count UTF-16 code units from the
// character after the root's opening brace.
//
// Nesting runs on an explicit stack of frames whose capacity is the maximum
// depth, so deep input fails with "Max depth reached" instead of exhausting the
// call stack. A reader holds settings only; one may serve several threads at
// once while nobody changes them.
class JsonReader final {
public:
    static constexpr std::int32_t DefaultMaxDepth = 64;

    // maxDepth must lie in 1..4096; otherwise an argument-out-of-range error
    // naming "maxDepth", and the old value stays.
    void SetMaxDepth(std::int32_t maxDepth);

    // A null text is read as the empty text.
    std::shared_ptr<JsonObject> Parse(const char* text) const;
    std::shared_ptr<JsonObject> Parse(std::string_view view) const;

    // Accept a comma directly before a closing "}" or "]".
    bool AllowUnusedCommas = false;

private:
    std::int32_t _maxDepth = DefaultMaxDepth;
};

} // namespace Zelvane::Json
