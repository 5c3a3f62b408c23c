/*
 * Makes arbitrary bytes fit for a terminal line or a JSON string. Both functions run the text
 * through ForEachCharacter, which decodes UTF-8 and hands each piece to one of two callbacks, for
 * good characters and for ill-formed bytes. Printable characters keep their original bytes; they
 * differ in how they write control characters and broken input.
 */
#include "app/timeline/TextEscapes.h"

#include <cstdio>

#include "json/Utf8Text.h"

namespace Zelvane::App {

namespace {

using Json::Utf8Text::CodePoint;

std::string Hex(const char* format, unsigned value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    return escaped;
}

bool IsControl(char32_t value) { return value < 0x20 || (value >= 0x7F && value <= 0x9F); }

// The short escape both outputs share, or null.
const char* ShortEscape(char32_t value) {
    switch (value) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return nullptr;
    }
}

// Calls `each` with every character of the text and the bytes it took; an ill-formed
// sequence comes as `ill` with its bytes.
template <class Each, class Ill> void ForEachCharacter(std::string_view text, Each each, Ill ill) {
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        const CodePoint character = Json::Utf8Text::Decode(at, end);
        const std::string_view bytes(at, character.length);
        // U+FFFD stands for a decoding failure, but it may also be really present in the text;
        // only its own three-byte encoding tells the two apart.
        const bool wellFormed = character.value != 0xFFFD || bytes == "\xEF\xBF\xBD";
        if (wellFormed)
            each(character.value, bytes);
        else
            ill(bytes);
        // The loop ends only because each decoded length is at least 1.
        at += character.length;
    }
}

} // namespace

std::string TerminalText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    ForEachCharacter(
        text,
        [&](char32_t value, std::string_view bytes) {
            if (!IsControl(value))
                shown += bytes;
            else if (const char* escape = ShortEscape(value))
                shown += escape;
            else
                shown += value < 0x80 ? Hex("\\x%02x", value) : Hex("\\u%04x", value);
        },
        [&](std::string_view bytes) {
            // Unsigned char keeps a byte such as 0xC3 from turning negative, so it prints as \xc3.
            for (const unsigned char byte : bytes) shown += Hex("\\x%02x", byte);
        });
    return shown;
}

std::string JsonQuote(std::string_view text) {
    std::string quoted = "\"";
    quoted.reserve(text.size() + 2);
    ForEachCharacter(
        text,
        [&](char32_t value, std::string_view bytes) {
            if (value == '"')
                quoted += "\\\"";
            else if (value == '\\')
                quoted += "\\\\";
            else if (!IsControl(value))
                quoted += bytes;
            else if (const char* escape = ShortEscape(value))
                quoted += escape;
            else
                quoted += Hex("\\u%04x", value);
        },
        [&](std::string_view) { quoted += "\\ufffd"; });
    return quoted + "\"";
}

} // namespace Zelvane::App
