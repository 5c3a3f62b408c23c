/*
 * Turns a number into text with std::to_chars, which ignores locales, and puts in the provider's
 * decimal separator afterwards.
 */
#include "json/JsonNumber.h"

#include <charconv>

namespace Zelvane::Json {

std::string JsonNumber::ToString() const { return ToString(std::locale()); }

std::string JsonNumber::ToString(const std::locale& formatProvider) const {
    // The longest integer, -2147483648, takes 11 characters and a shortest-form float fewer than
    // 20, so neither conversion runs out of room.
    char buffer[32];
    if (!_isFloat) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, _intValue);
        return std::string(buffer, result.ptr);
    }
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, _floatValue, std::chars_format::general);
    std::string text(buffer, result.ptr);
    const char separator = std::use_facet<std::numpunct<char>>(formatProvider).decimal_point();
    for (char& c : text) {
        if (c == '.') c = separator;
    }
    return text;
}

} // namespace Zelvane::Json
