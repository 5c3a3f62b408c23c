/*
 * Decodes UTF-8 strictly and measures or copies text on top of that. Utf16Length walks a range
 * with Decode, and AppendCharacter uses it to copy one character or put U+FFFD in its place.
 * Decode takes at least one byte, so a loop advancing by its length comes to an end. The digit
 * test works on an already decoded value.
 */
#include "json/Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace Zelvane::Json::Utf8Text {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool InRange(unsigned char byte, unsigned char low, unsigned char high) noexcept {
    return byte >= low && byte <= high;
}

// First code point of each run of ten decimal digits (category Nd) below U+10000.
constexpr char32_t decimalDigitRuns[] = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10,
};

} // namespace

CodePoint Decode(const char* begin, const char* end) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const auto available = static_cast<std::size_t>(end - begin);
    const unsigned char lead = p[0];
    if (lead < 0x80) return {lead, 1};

    // Well-formed sequences: the allowed range of the second byte depends on the
    // lead byte; later bytes are always 80..BF.
    std::size_t length;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    char32_t value;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
        value = lead & 0x1F;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        value = lead & 0x0F;
        // E0 with a second byte below A0 would be an overlong form of a shorter sequence; ED with
        // one above 9F would encode a UTF-16 surrogate.
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        value = lead & 0x07;
        // F0 below 90 would again be overlong, and F4 above 8F would pass U+10FFFF.
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        // A stray continuation byte, C0, C1 or anything from F5 up cannot start a character and is
        // taken alone.
        return {replacementCharacter, 1};
    }

    for (std::size_t i = 1; i < length; ++i) {
        // The bounds test comes first, so a sequence cut off by the end is never read past it.
        const bool fits =
            i < available && (i == 1 ? InRange(p[i], secondLow, secondHigh) : InRange(p[i], 0x80, 0xBF));
        // Takes the bytes that fitted and leaves the offending one: E2 82 41 gives U+FFFD with
        // length 2, and 41 is then read as "A".
        if (!fits) return {replacementCharacter, i};
        // Each later byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 = 0xE9.
        value = (value << 6) | (p[i] & 0x3F);
    }
    return {value, length};
}

std::size_t Utf16Length(const char* begin, const char* end) noexcept {
    std::size_t units = 0;
    const char* p = begin;
    while (p < end) {
        // Runs of ASCII go eight bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word;
            // memcpy because p need not be aligned for a 64-bit read.
            std::memcpy(&word, p, sizeof word);
            // No high bit set means eight ASCII bytes, one unit each. Otherwise a single character
            // is decoded and the block test is tried again behind it.
            if ((word & 0x8080808080808080ull) == 0) {
                units += 8;
                p += 8;
                continue;
            }
        }
        const CodePoint codePoint = Decode(p, end);
        // Characters from U+10000 up take a surrogate pair.
        units += codePoint.value >= 0x10000 ? 2 : 1;
        p += codePoint.length;
    }
    return units;
}

bool IsDecimalDigit(char32_t value) noexcept {
    for (char32_t first : decimalDigitRuns) {
        if (value >= first && value < first + 10) return true;
    }
    return false;
}

void AppendCharacter(std::string& out, const char* begin, const char* end) {
    const CodePoint codePoint = Decode(begin, end);
    // A U+FFFD properly encoded in the input also comes here and yields the same three bytes.
    if (codePoint.value == replacementCharacter) {
        out.append("\xEF\xBF\xBD");
    } else {
        out.append(begin, codePoint.length);
    }
}

} // namespace Zelvane::Json::Utf8Text
