/*
 * Checks how JsonNumber keeps an integer or a float and turns it into text. The table prints each
 * number with the classic locale and with one that has a decimal comma and grouped thousands; only
 * the decimal separator may differ. The last test swaps the global locale and puts it back before
 * checking.
 */
#include "json/JsonNumber.h"

#include <locale>

#include <gtest/gtest.h>

namespace Zelvane::Json {
namespace {

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three would turn 1234567 into 1.234.567; the table expects plain digits, so
    // grouping that reached the text would fail.
    std::string do_grouping() const override { return "\3"; }
};

// The locale owns the facet and deletes it with its last copy, so this new needs no delete.
const std::locale commaProvider(std::locale::classic(), new CommaDecimal);

TEST(JsonNumber, IntegerAndFloatHoldOnlyTheirMember) {
    const JsonNumber integer(-5);
    EXPECT_TRUE(integer.IsInteger());
    EXPECT_EQ(integer.IntValue(), -5);
    EXPECT_EQ(integer.FloatValue(), 0.0f);

    const JsonNumber real(2.5f);
    EXPECT_FALSE(real.IsInteger());
    EXPECT_EQ(real.FloatValue(), 2.5f);
    EXPECT_EQ(real.IntValue(), 0);

    EXPECT_TRUE(JsonNumber().IsInteger());
}

TEST(JsonNumber, PrintsWithTheProvidersDecimalSeparator) {
    // The lowest integer is written as a subtraction because 2147483648 does not fit an int before
    // the minus applies.
    const struct {
        JsonNumber number;
        const char* invariant;
        const char* comma;
    } cases[] = {
        {JsonNumber(-5), "-5", "-5"},
        {JsonNumber(1234567), "1234567", "1234567"},
        {JsonNumber(-2147483647 - 1), "-2147483648", "-2147483648"},
        {JsonNumber(2.5f), "2.5", "2,5"},
        {JsonNumber(0.015f), "0.015", "0,015"},
        {JsonNumber(100000.0f), "100000", "100000"},
        {JsonNumber(0.1f), "0.1", "0,1"},
        {JsonNumber(1e20f), "1e+20", "1e+20"},
        {JsonNumber(-1.25e-7f), "-1.25e-07", "-1,25e-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.number.ToString(std::locale::classic()), c.invariant);
        EXPECT_EQ(c.number.ToString(commaProvider), c.comma);
    }
}

TEST(JsonNumber, ShortestTextReadsBackAsTheSameFloat) {
    for (const float value : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, 16777217.0f, 123.456f}) {
        EXPECT_EQ(std::stof(JsonNumber(value).ToString(std::locale::classic())), value);
    }
}

TEST(JsonNumber, ToStringUsesTheGlobalLocale) {
    const std::locale previous = std::locale::global(commaProvider);
    const std::string text = JsonNumber(2.5f).ToString();
    std::locale::global(previous);
    EXPECT_EQ(text, "2,5");
}

} // namespace
} // namespace Zelvane::Json
