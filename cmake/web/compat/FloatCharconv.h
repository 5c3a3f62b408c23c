// Floating-point to_chars and from_chars over the C library, for the web build's
// standard library, which has only the integer ones. The texts are those the
// standard asks for, and those of the desktop build's library: the shortest
// digits that read back as the same value; the plain form takes the shorter of
// fixed and scientific (fixed on a tie); general switches style as %g does at
// its default precision of 6; whole numbers in fixed form show every digit of
// the value. Kept apart from the std names so the desktop build can compare
// the two (tests/web).
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace ZelvaneCompat {

enum class CharsFormat { scientific = 1, fixed = 2, hex = 4, general = fixed | scientific };

struct ToCharsResult {
    char* ptr;
    std::errc ec;
};
struct FromCharsResult {
    const char* ptr;
    std::errc ec;
};

namespace Detail {

template <class T> T Parse(const char* text);
template <> inline float Parse<float>(const char* text) { return std::strtof(text, nullptr); }
template <> inline double Parse<double>(const char* text) { return std::strtod(text, nullptr); }

template <class T> constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;

// The shortest digits of a finite, non-negative value: "d.ddd" as %e writes it
// (without the exponent) in `digits`, and its decimal exponent.
template <class T> int Shortest(T value, std::string& digits) {
    char text[48];
    for (int precision = 0; precision < kMaxDigits<T>; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if (Parse<T>(text) == value) break;
    }
    char* exponent = std::strchr(text, 'e');
    digits.assign(text, exponent);
    return std::atoi(exponent + 1);
}

inline std::string SignificantDigits(const std::string& digits) {
    std::string plain;
    for (char c : digits)
        if (c != '.') plain += c;
    return plain;
}

inline std::string Scientific(const std::string& digits, int exponent) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return digits + tail;
}

template <class T> std::string Fixed(T value, const std::string& digits, int exponent) {
    const std::string significant = SignificantDigits(digits);
    const int count = static_cast<int>(significant.size());
    if (exponent >= count - 1) {
        // A whole number: every digit of the value itself, not the shortest digits padded with zeros.
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    return significant.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
           significant.substr(static_cast<std::size_t>(exponent) + 1);
}

inline ToCharsResult Copy(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

template <class T> ToCharsResult ToChars(char* first, char* last, T value, CharsFormat format, bool plain) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (format == CharsFormat::hex) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(value));
        text = buffer[0] == '-' ? "-" + std::string(buffer + 3) : std::string(buffer + 2);
    } else {
        std::string digits;
        const T magnitude = std::fabs(value);
        const int exponent = magnitude == 0 ? 0 : Shortest(magnitude, digits);
        if (magnitude == 0) digits = "0";
        const std::string fixed = Fixed(magnitude, digits, exponent);
        const std::string scientific = Scientific(digits, exponent);
        if (plain)
            text = fixed.size() <= scientific.size() ? fixed : scientific;
        else if (format == CharsFormat::fixed)
            text = fixed;
        else if (format == CharsFormat::scientific)
            text = scientific;
        else
            text = exponent >= -4 && exponent < 6 ? fixed : scientific;
        if (std::signbit(value)) text = "-" + text;
    }
    return Copy(first, last, text);
}

template <class T>
ToCharsResult ToChars(char* first, char* last, T value, CharsFormat format, int precision) {
    if (precision < 0) return ToChars(first, last, value, format, false);
    const char* conversion = format == CharsFormat::fixed        ? "%.*f"
                             : format == CharsFormat::scientific ? "%.*e"
                             : format == CharsFormat::hex        ? "%.*a"
                                                                 : "%.*g";
    const int length = std::snprintf(nullptr, 0, conversion, precision, static_cast<double>(value));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), conversion, precision, static_cast<double>(value));
    text.pop_back();
    if (format == CharsFormat::hex) {
        const std::size_t prefix = text[0] == '-' ? 1 : 0;
        text.erase(prefix, 2);
    }
    return Copy(first, last, text);
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool Matches(const char* first, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if ((first[i] | 0x20) != word[i]) return false;
    return true;
}

template <class T>
FromCharsResult FromChars(const char* first, const char* last, T& value, CharsFormat format) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    // Infinity and not-a-number, as the C library reads them.
    if (Matches(at, last, "inf") || Matches(at, last, "nan")) {
        const bool infinite = Matches(at, last, "inf");
        const char* end = at + 3;
        if (infinite && Matches(at, last, "infinity")) end = at + 8;
        if (!infinite && end != last && *end == '(') {
            const char* close = end + 1;
            while (close != last &&
                   (IsDigit(*close) || std::isalpha(static_cast<unsigned char>(*close)) || *close == '_'))
                ++close;
            if (close != last && *close == ')') end = close + 1;
        }
        const bool negative = *first == '-';
        value = infinite ? (negative ? -HUGE_VAL : HUGE_VAL) : (negative ? -NAN : NAN);
        return {end, std::errc{}};
    }
    const char* digits = at;
    while (at != last && IsDigit(*at)) ++at;
    if (at != last && *at == '.') {
        ++at;
        while (at != last && IsDigit(*at)) ++at;
    }
    const std::ptrdiff_t mantissa =
        at - digits - (std::memchr(digits, '.', static_cast<std::size_t>(at - digits)) ? 1 : 0);
    if (mantissa <= 0) return {first, std::errc::invalid_argument};
    const bool scientific = (static_cast<int>(format) & static_cast<int>(CharsFormat::scientific)) != 0;
    const bool fixed = (static_cast<int>(format) & static_cast<int>(CharsFormat::fixed)) != 0;
    bool hasExponent = false;
    if (scientific && at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        if (exponent != last && IsDigit(*exponent)) {
            while (exponent != last && IsDigit(*exponent)) ++exponent;
            at = exponent;
            hasExponent = true;
        }
    }
    if (scientific && !fixed && !hasExponent) return {first, std::errc::invalid_argument};
    const std::string text(first, at);
    errno = 0;
    const T parsed = Parse<T>(text.c_str());
    // Out of range, as the desktop build's library decides, when the value overflows or
    // underflows to zero; a subnormal is a value.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {at, std::errc::result_out_of_range};
    value = parsed;
    return {at, std::errc{}};
}

} // namespace Detail

template <class T> ToCharsResult ToChars(char* first, char* last, T value) {
    return Detail::ToChars(first, last, value, CharsFormat::general, true);
}
template <class T> ToCharsResult ToChars(char* first, char* last, T value, CharsFormat format) {
    return Detail::ToChars(first, last, value, format, false);
}
template <class T>
ToCharsResult ToChars(char* first, char* last, T value, CharsFormat format, int precision) {
    return Detail::ToChars(first, last, value, format, precision);
}
template <class T>
FromCharsResult FromChars(const char* first, const char* last, T& value,
                          CharsFormat format = CharsFormat::general) {
    return Detail::FromChars(first, last, value, format);
}

} // namespace ZelvaneCompat
