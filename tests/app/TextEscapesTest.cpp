/*
 * Puts each text of one table through TerminalText and JsonQuote and compares both results.
 * Printable UTF-8 passes through either, while control characters and broken bytes come out as
 * visible escapes.
 */
#include "app/timeline/TextEscapes.h"

#include <gtest/gtest.h>

using namespace Zelvane::App;

namespace {

struct Escaped {
    const char* label;
    std::string text;
    std::string terminal;
    std::string json;
};

class TextEscapesTest : public ::testing::TestWithParam<Escaped> {};

TEST_P(TextEscapesTest, LeaveNoControlCharacterAndNoIllFormedByte) {
    EXPECT_EQ(TerminalText(GetParam().text), GetParam().terminal);
    EXPECT_EQ(JsonQuote(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextEscapesTest,
    ::testing::Values(
        Escaped{"Plain", "Набережная \"6\" \\ 😀", "Набережная \"6\" \\ 😀", "\"Набережная \\\"6\\\" \\\\ 😀\""},
        Escaped{"LineBreaksAndTabs", "a\nb\r\tc", "a\\nb\\r\\tc", "\"a\\nb\\r\\tc\""},
        Escaped{"EscapeSequence", "\x1b[2Jclear", "\\x1b[2Jclear", "\"\\u001b[2Jclear\""},
        Escaped{"NulBellAndDelete", std::string("a\0b\a\x7f", 5), "a\\x00b\\x07\\x7f",
                "\"a\\u0000b\\u0007\\u007f\""},
        // U+009B is a one-character escape sequence on some terminals.
        Escaped{"C1Control",
                "x\xc2\x9b"
                "31m",
                "x\\u009b31m", "\"x\\u009b31m\""},
        Escaped{"IllFormedBytes",
                "a\xff\xfe"
                "b\xe2\x82",
                "a\\xff\\xfeb\\xe2\\x82", "\"a\\ufffd\\ufffdb\\ufffd\""},
        Escaped{"ReplacementCharacterItself", "\xef\xbf\xbd", "\xef\xbf\xbd", "\"\xef\xbf\xbd\""}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
