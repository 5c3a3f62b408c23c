// The web build's floating-point to_chars and from_chars (cmake/web/compat) give
// the texts and values the desktop's standard library gives: the JSON reader and
// writer, the timeline's numbers and the settings file depend on them. Checked
// here, on the desktop, against the desktop's own.

#include "../../../cmake/web/compat/FloatCharconv.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ZelvaneCompat::CharsFormat;

// The expected text, from the standard library. `plain` calls the overload without a format, so
// `format` and `precision` go unread; otherwise a negative precision means the shortest form in
// `format`, since 0 is a precision of its own.
template <class T> std::string Standard(T value, std::chars_format format, bool plain, int precision = -1) {
    // Must hold the longest text asked for, as only the end pointer of the result is used: the
    // lowest double in fixed form at precision 17 takes 1 + 309 + 1 + 17 = 328 characters.
    char text[512];
    const auto result = plain            ? std::to_chars(text, text + sizeof text, value)
                        : precision >= 0 ? std::to_chars(text, text + sizeof text, value, format, precision)
                                         : std::to_chars(text, text + sizeof text, value, format);
    return std::string(text, result.ptr);
}

template <class T> std::string Compat(T value, std::chars_format format, bool plain, int precision = -1) {
    char text[512];
    // Carried over by number, so CharsFormat has to give general, fixed and scientific the values
    // std::chars_format gives them, or the two sides would write different forms.
    const auto kind = static_cast<CharsFormat>(static_cast<int>(format));
    const auto result = plain ? ZelvaneCompat::ToChars(text, text + sizeof text, value)
                        : precision >= 0
                            ? ZelvaneCompat::ToChars(text, text + sizeof text, value, kind, precision)
                            : ZelvaneCompat::ToChars(text, text + sizeof text, value, kind);
    return std::string(text, result.ptr);
}

constexpr std::chars_format kFormats[] = {std::chars_format::general, std::chars_format::fixed,
                                          std::chars_format::scientific};

// Compares 22 texts for each value: the plain one, then in each of three formats the shortest form
// and six precisions. Asking for more digits than the shortest form needs brings out the exact
// binary value: 0.1f in scientific at precision 17 is 1.00000001490116119e-01.
template <class T> void ExpectSameTexts(T value) {
    EXPECT_EQ(Compat(value, {}, true), Standard(value, {}, true)) << "plain";
    for (const auto format : kFormats) {
        EXPECT_EQ(Compat(value, format, false), Standard(value, format, false)) << int(format);
        for (const int precision : {0, 1, 3, 6, 9, 17})
            EXPECT_EQ(Compat(value, format, false, precision), Standard(value, format, false, precision))
                << int(format) << " precision " << precision;
    }
}

template <class T> std::vector<T> Edges() {
    using Limits = std::numeric_limits<T>;
    // Values where the text changes shape. Negative zero keeps its sign; in general form at
    // precision 6, 1e-4 stays 0.0001 while 1e-5 becomes 1e-05, and 999999.5 rounds up into a
    // seventh digit and becomes 1e+06. 16777216 is 2^24, where neighbouring floats go from 1 to 2
    // apart.
    return {T(0),          -T(0),
            T(1),          T(-1),
            T(0.1),        T(1) / 3,
            T(100),        T(123456),
            T(1234567),    T(1e6),
            T(1e-4),       T(1e-5),
            T(1e21),       T(1e22),
            Limits::max(), Limits::lowest(),
            Limits::min(), Limits::denorm_min(),
            T(2.5),        T(16777216.0),
            T(0.3),        T(9.999999e5),
            T(999999.5)};
}

} // namespace

// Both types are needed because the shortest digits depend on the width: 0.1f is written 0.1, but
// the same number held in a double needs 0.10000000149011612.
TEST(FloatCharconv, WritesTheDesktopsTextsAtTheEdges) {
    for (const double value : Edges<double>()) ExpectSameTexts(value);
    for (const float value : Edges<float>()) ExpectSameTexts(value);
}

// Random bit patterns cover every exponent and the digits the shortest form needs.
TEST(FloatCharconv, WritesTheDesktopsTextsForRandomValues) {
    // The fixed seed gives the same sequence in every run, so the index printed on a failure leads
    // back to the same bits.
    std::mt19937_64 random(29);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double wide;
        std::memcpy(&wide, &bits, sizeof wide);
        // Takes bits 7 to 38, so the float's sign and exponent come from the middle of the word
        // and not from those of the double.
        const auto narrowBits = static_cast<std::uint32_t>(bits >> 7);
        float narrow;
        std::memcpy(&narrow, &narrowBits, sizeof narrow);
        // A pattern with all exponent bits set is an infinity or a NaN, about one double in 2048
        // and one float in 256; those are passed over.
        if (std::isfinite(wide)) {
            ASSERT_EQ(Compat(wide, {}, true), Standard(wide, {}, true)) << i;
            ASSERT_EQ(Compat(wide, std::chars_format::general, false),
                      Standard(wide, std::chars_format::general, false));
        }
        if (std::isfinite(narrow)) {
            ASSERT_EQ(Compat(narrow, {}, true), Standard(narrow, {}, true)) << i;
            ASSERT_EQ(Compat(narrow, std::chars_format::general, false),
                      Standard(narrow, std::chars_format::general, false));
        }
    }
}

// A reader has to agree on three things: the value, the error, and where it stopped, since a
// caller goes on parsing from that pointer. Thus "+1" is refused, "0x1p3" reads as 0 and stops at
// the x, and "1e" in general form reads 1 and stops before the e.
TEST(FloatCharconv, ReadsAsTheDesktopReads) {
    const char* const texts[] = {"1.5",       "-0",    "0",      "inf",         "-infinity", "nan",
                                 "-nan(abc)", "1e",    "1.e5",   ".5",          "-.5e-3x",   "+1",
                                 "1e+",       "00012", "1e-400", "5e-324",      "1e400",     "1e-50",
                                 "3.4e39",    "1e-45", "x",      "-",           "12.34.56",  "0x1p3",
                                 "1E5",       "7e-46", "",       "3.4028235e38"};
    for (const char* text : texts) {
        const char* end = text + std::strlen(text);
        for (const auto format : kFormats) {
            // No text in the list means -7, so a reader that reports success without storing a
            // value is caught.
            double standardWide = -7, compatWide = -7;
            float standardNarrow = -7, compatNarrow = -7;
            const auto wide = std::from_chars(text, end, standardWide, format);
            const auto compatWideResult = ZelvaneCompat::FromChars(
                text, end, compatWide, static_cast<CharsFormat>(static_cast<int>(format)));
            EXPECT_EQ(compatWideResult.ptr, wide.ptr) << text;
            EXPECT_EQ(compatWideResult.ec, wide.ec) << text;
            // Values count only after a successful read, and a NaN is left out because it compares
            // unequal even to itself.
            if (wide.ec == std::errc{} && !std::isnan(standardWide))
                EXPECT_EQ(compatWide, standardWide) << text;
            // Read again as a float because its range ends sooner: "1e-50" and "3.4e39" fit a
            // double but not a float.
            const auto narrow = std::from_chars(text, end, standardNarrow, format);
            const auto compatNarrowResult = ZelvaneCompat::FromChars(
                text, end, compatNarrow, static_cast<CharsFormat>(static_cast<int>(format)));
            EXPECT_EQ(compatNarrowResult.ptr, narrow.ptr) << text;
            EXPECT_EQ(compatNarrowResult.ec, narrow.ec) << text;
            if (narrow.ec == std::errc{} && !std::isnan(standardNarrow))
                EXPECT_EQ(compatNarrow, standardNarrow) << text;
        }
    }
}

// What the writer writes reads back as the same value: the shortest form's promise.
TEST(FloatCharconv, ReadsBackWhatItWrites) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> exponent(-40, 38);
    for (int i = 0; i < 5000; ++i) {
        // Drawing the exponent evenly spreads the values over all magnitudes, where drawing the
        // value itself would give almost only large ones. The upper end of 1e38 stays below the
        // largest float, about 3.4e38, so none becomes infinite; every odd `i` is negative.
        const float value = static_cast<float>(std::pow(10.0, exponent(random))) * (i % 2 ? -1.0f : 1.0f);
        const std::string text = Compat(value, {}, true);
        float read = 0;
        const auto result = ZelvaneCompat::FromChars(text.data(), text.data() + text.size(), read);
        if (result.ec == std::errc::result_out_of_range)
            continue; // a subnormal, as the desktop refuses it too
        ASSERT_EQ(result.ec, std::errc{}) << text;
        ASSERT_EQ(read, value) << text;
    }
}
