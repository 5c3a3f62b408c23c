#pragma once

// Reading UTF-8 text the way a UTF-16 consumer counts it. The reader works on
// bytes; these helpers turn a byte range into the positions and characters its
// messages report. An ill-formed sequence reads as one replacement character per
// maximal subpart, as a conforming UTF-8 decoder reads it.

#include <cstddef>
#include <string>

namespace Zelvane::Json::Utf8Text {

struct CodePoint {
    char32_t value;     // U+FFFD for an ill-formed sequence
    std::size_t length; // bytes taken, at least 1
};

// Decodes the character starting at begin; begin must be before end.
CodePoint Decode(const char* begin, const char* end) noexcept;

// The number of UTF-16 code units of the text in [begin, end).
std::size_t Utf16Length(const char* begin, const char* end) noexcept;

// True for a decimal digit (general category Nd) of the basic plane, the only
// digits a single UTF-16 code unit can hold.
bool IsDecimalDigit(char32_t value) noexcept;

// Appends the character starting at begin, encoded as UTF-8.
void AppendCharacter(std::string& out, const char* begin, const char* end);

} // namespace Zelvane::Json::Utf8Text
