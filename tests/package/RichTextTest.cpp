/*
 * Checks how text is wrapped in bold, italic and colour tags, first on the builder and then
 * through the chaining factory on top of it. Style and colour are sticky state: they apply to each
 * later styled append until changed, and clearing drops only the text. Two parameterised suites
 * cover the tag combinations and the colour digits, and a last test covers the conversion of
 * single hex digits.
 */
#include <optional>

#include <gtest/gtest.h>

#include "package/Internal/HexSupport.h"
#include "package/Text/RichTextBuilder.h"
#include "package/Text/RichTextFactory.h"
#include "platform/core/Errors.h"

using Zelvane::Package::Internal::HexSupport;
using Zelvane::Platform::Color;
using Zelvane::Text::FontStyle;
using Zelvane::Text::RichTextBuilder;
using Zelvane::Text::RichTextFactory;

namespace {

// 165 of 255 is hex A5, which makes the expected text #FFA500FF.
const Color kOrange{1.0f, 165.0f / 255.0f, 0.0f, 1.0f};

// One row of the style table. An empty colour means that no colour tag is written at all, which
// differs from writing a default colour.
struct StyledCase {
    const char* name;
    FontStyle style;
    std::optional<Color> color;
    const char* expected; // for appending "x"
};

class StyledAppend : public testing::TestWithParam<StyledCase> {};

TEST_P(StyledAppend, WrapsTheTextInTheTagsOfTheStyleAndColour) {
    const StyledCase& c = GetParam();
    RichTextBuilder builder;
    builder.setFontStyle(c.style);
    builder.setColor(c.color);
    builder.Append("x");
    EXPECT_EQ(builder.ToString(), c.expected);
}

// The style tag encloses the colour tag, and the combined style yields no style tag, with or
// without a colour. The lambda turns each row's name into part of the test name, so names must be
// unique and contain only characters that googletest accepts.
INSTANTIATE_TEST_SUITE_P(
    RichTextBuilder, StyledAppend,
    testing::Values(
        StyledCase{"Plain", FontStyle::Normal, std::nullopt, "x"},
        StyledCase{"Bold", FontStyle::Bold, std::nullopt, "<b>x</b>"},
        StyledCase{"Italic", FontStyle::Italic, std::nullopt, "<i>x</i>"},
        StyledCase{"BoldAndItalicHasNoTag", FontStyle::BoldAndItalic, std::nullopt, "x"},
        StyledCase{"Colour", FontStyle::Normal, kOrange, "<color=#FFA500FF>x</color>"},
        StyledCase{"BoldOutsideColour", FontStyle::Bold, kOrange, "<b><color=#FFA500FF>x</color></b>"},
        StyledCase{"ItalicOutsideColour", FontStyle::Italic, kOrange, "<i><color=#FFA500FF>x</color></i>"},
        StyledCase{"BoldAndItalicWithColour", FontStyle::BoldAndItalic, kOrange,
                   "<color=#FFA500FF>x</color>"}),
    [](const testing::TestParamInfo<StyledCase>& info) { return std::string(info.param.name); });

struct ColorCase {
    const char* name;
    Color color;
    const char* expected;
};

class ColorText : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorText, IsWrittenAsEightUpperCaseHexDigits) {
    RichTextBuilder builder;
    builder.setColor(GetParam().color);
    // Even an empty text gets its tags, so the result holds nothing but the colour being checked.
    builder.Append("");
    EXPECT_EQ(builder.ToString(), std::string("<color=") + GetParam().expected + "></color>");
}

// Channels are clamped to 0..1 before scaling: 2.0 becomes FF and -1.0 becomes 00. In the tie row
// 0.5 goes to 0, 2.5 to 2 and 126.5 to 126, hex 7E; rounding halves up would give 01, 03 and 7F.
INSTANTIATE_TEST_SUITE_P(
    RichTextBuilder, ColorText,
    testing::Values(ColorCase{"HalfAlpha", {1, 0, 0, 0.5f}, "#FF000080"},
                    ColorCase{"Orange", kOrange, "#FFA500FF"},
                    ColorCase{"ClampedChannels", {2.0f, -1.0f, 1.5f, -0.25f}, "#FF00FF00"},
                    // 0.5, 2.5 and 126.5 of 255 are ties: they go to the even neighbour.
                    ColorCase{"TiesToEven", {0.5f / 255.0f, 2.5f / 255.0f, 126.5f / 255.0f, 1}, "#00027EFF"}),
    [](const testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(RichTextBuilder, StyleAndColourStaySetAcrossAppendsAndClear) {
    RichTextBuilder builder(8);
    builder.setFontStyle(FontStyle::Italic);
    builder.setColor(Color{0, 0, 1, 1});
    builder.Append("a");
    builder.Clear();
    builder.Append("b");
    // Written bare although italic and blue are still set, and without resetting them.
    builder.AppendWithoutRich("c");
    EXPECT_EQ(builder.ToString(), "<i><color=#0000FFFF>b</color></i>c");

    // Removes only the colour; the italic style stays and wraps "d".
    builder.setColor(std::nullopt);
    builder.Append("d");
    EXPECT_EQ(builder.ToString(), "<i><color=#0000FFFF>b</color></i>c<i>d</i>");
}

TEST(RichTextFactory, ChainsOnOneBuilderWithStickyStyle) {
    RichTextFactory factory = RichTextFactory::New(32);
    // "a" and "b" get separate tags because each call wraps its own text. Italic replaces bold
    // instead of combining with it. The final style change comes after "d", so it affects only
    // "e", which keeps the colour.
    factory.Bold().Text("a").Text("b").UnstyledText("c").NewLine().Italic().Color(kOrange).Text("d").Style(
        FontStyle::Normal);
    factory.Text("e");
    EXPECT_EQ(factory.ToString(),
              "<b>a</b><b>b</b>c\n<i><color=#FFA500FF>d</color></i><color=#FFA500FF>e</color>");
}

TEST(RichTextFactory, ToStringEmptiesOnlyWhenAsked) {
    RichTextFactory factory;
    factory.Bold().Text("kept");
    EXPECT_EQ(factory.ToString(), "<b>kept</b>");
    EXPECT_EQ(factory.ToString(false), "<b>kept</b>");
    // Returns the full text and empties the builder afterwards, so the next call is the first to
    // see nothing.
    EXPECT_EQ(factory.ToString(true), "<b>kept</b>");
    EXPECT_EQ(factory.ToString(), "");
    factory.Text("again");
    EXPECT_EQ(factory.ToString(), "<b>again</b>"); // the style survived the clearing
    factory.Clear();
    EXPECT_EQ(factory.ToString(), "");
}

TEST(HexSupport, GivesTheDigitsOfNibblesAndRefusesOtherValues) {
    std::string digits;
    for (int value = 0; value < 16; ++value) digits += HexSupport::ValueToHex(value);
    EXPECT_EQ(digits, "0123456789ABCDEF");
    // 0xA5 splits into the nibbles 10 and 5, giving 'A' and '5'.
    EXPECT_EQ(HexSupport::HighByteToChar(0xA5), 'A');
    EXPECT_EQ(HexSupport::LowByteToChar(0xA5), '5');

    // The nearest values on either side of the accepted range 0..15.
    for (const int outside : {16, -1}) {
        try {
            HexSupport::ValueToHex(outside);
            ADD_FAILURE() << outside << " was accepted";
        } catch (const Zelvane::Platform::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "value");
            EXPECT_EQ(error.ActualValue(), std::to_string(outside));
        }
    }
}
