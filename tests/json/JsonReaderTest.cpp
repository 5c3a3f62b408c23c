/*
 * Pins down which texts JsonReader accepts, which it refuses and with what words. Accepted texts
 * are parsed and compared with the compact form that Describe writes; refused ones go as a Failure
 * to ExpectFailure, which checks the exception type and the whole message. The float tests take
 * std::from_chars as the reference and compare bits. Other tests check that parts copied out of a
 * document stay usable without it, that parsing stops at the end of its view, and how nesting
 * depth is counted.
 */
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "json/JsonTestSupport.h"

namespace Zelvane::Json {
namespace {

using Testing::Describe;

// Stands for the exception type a refused text must raise: Generic is JsonException, EndOfText
// JsonIndexOutOfRangeException, Overflow JsonOverflowException and Format JsonFormatException. A
// new kind needs its own catch block in ExpectFailure.
enum class Kind { Generic, EndOfText, Overflow, Format };

// Shared by refusals that name neither a symbol nor a position, such as the cut keyword in
// {"a":tru} or a comma right before a closing brace.
const char* const noMessage = "json text is not valid";
const char* const endOfText = "json text ended too early";

// The message is the complete what() text, so a change of wording or position in the reader breaks
// the cases that quote it.
struct Failure {
    std::string input;
    Kind kind;
    std::string message;
};

// The exception that comes out picks the catch block, and the block checks that the case asked for
// that type. JsonException is caught first, so a type derived from it would end there with the
// wrong kind. An exception of an unrelated type leaves the function and fails the running test.
void ExpectFailure(const JsonReader& reader, const Failure& failure) {
    // The tables call this in a loop, where a failed check would otherwise not tell which text
    // caused it.
    SCOPED_TRACE("input: " + failure.input);
    try {
        const auto document = reader.Parse(std::string_view(failure.input));
        // Reached only when nothing was thrown; the report then shows what the reader made of the
        // text.
        ADD_FAILURE() << "parsed as " << Describe(*document);
    } catch (const JsonException& error) {
        EXPECT_EQ(failure.kind, Kind::Generic);
        EXPECT_EQ(error.what(), failure.message);
    } catch (const JsonIndexOutOfRangeException& error) {
        EXPECT_EQ(failure.kind, Kind::EndOfText);
        EXPECT_EQ(error.what(), failure.message);
    } catch (const JsonOverflowException& error) {
        EXPECT_EQ(failure.kind, Kind::Overflow);
        EXPECT_EQ(error.what(), failure.message);
    } catch (const JsonFormatException& error) {
        EXPECT_EQ(failure.kind, Kind::Format);
        EXPECT_EQ(error.what(), failure.message);
    }
}

// Describe quotes strings but not names and ends floats with f, so {"a":1e5} gives {a:100000f} and
// {"a":15} gives {a:15}. The document is a temporary that lives until Describe has returned.
std::string Parsed(const JsonReader& reader, std::string_view text) { return Describe(*reader.Parse(text)); }

// Wraps innermost in levels - 1 objects, so innermost counts as a level itself: Nested(3, "{}")
// gives {"a":{"a":{}}}. For 1 or less the result is innermost alone.
std::string Nested(int levels, const std::string& innermost) {
    std::string text;
    for (int i = 1; i < levels; ++i) text += "{\"a\":";
    text += innermost;
    for (int i = 1; i < levels; ++i) text += "}";
    return text;
}

// A dot or an exponent makes a number a float even when its value is whole: 1e5 becomes 100000f. A
// float too small to hold becomes zero, as 1e-50 does. Leading zeros do not count towards the
// integer range, and integer zero loses its minus while a float keeps it.
TEST(JsonReader, ReadsTheDialect) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        // Documents: leading whitespace, and nothing after the root is examined.
        {"{}", "{}"},
        {"   {}", "{}"},
        {"\t\n {}", "{}"},
        {"{} and then anything", "{}"},
        {"{\"a\":1}} {", "{a:1}"},
        {"null", "{}"},
        {"nullable", "{}"},
        {" \nnull", "{}"},
        // Strings are raw: escapes stay as written, raw control characters pass.
        {R"({"a":"x\"y"})", R"({a:"x\"y"})"},
        {R"({"a":"\u00e9\n"})", R"({a:"\u00e9\n"})"},
        {"{\"a\":\"line\nbreak\ttab\"}", "{a:\"line\nbreak\ttab\"}"},
        {R"({"a":"}"})", R"({a:"}"})"},
        {R"({"a":"x\\"})", R"({a:"x\\"})"},
        {R"({"имя":"значение"})", R"({имя:"значение"})"},
        // Names end at the first quote; backslashes before it stay in the name.
        {R"({"a\\":1})", R"({a\\:1})"},
        {R"({"":1})", "{:1}"},
        // Numbers: integers and floats of 32 bits.
        {R"({"a":1e5})", "{a:100000f}"},
        {R"({"a":1.5E-2})", "{a:0.015f}"},
        {R"({"a":15})", "{a:15}"},
        {R"({"a":-2147483648})", "{a:-2147483648}"},
        {R"({"a":2147483647})", "{a:2147483647}"},
        {R"({"a":007})", "{a:7}"},
        {R"({"a":+5})", "{a:5}"},
        {R"({"a":-0})", "{a:0}"},
        {R"({"a":-0.5})", "{a:-0.5f}"},
        {R"({"a":1E+2})", "{a:100f}"},
        {R"({"a":0.1})", "{a:0.1f}"},
        {R"({"a":3.4028235e38})", "{a:3.4028235e+38f}"},
        {R"({"a":1e-50})", "{a:0f}"},
        {R"({"a":000000000000000000042})", "{a:42}"},
        // Keywords; the enclosing frame judges what follows them.
        {R"({"a":true,"b":false,"c":null})", "{a:true,b:false,c:null}"},
        {R"({"a":[null]})", "{a:[null]}"},
        // Separators: commas are optional and one may lead.
        {R"({"a":1 "b":2})", "{a:1,b:2}"},
        {R"({"a":true"b":2})", "{a:true,b:2}"},
        {R"({,"a":1})", "{a:1}"},
        {R"({"a":[1 2]})", "{a:[1,2]}"},
        {R"({"a":[truefalse]})", "{a:[true,false]}"},
        {R"({"a":[,1]})", "{a:[1]}"},
        {"{ \"a\" : 1 ,\n\t\"b\" :\n\t[ 1 , 2 ] }", "{a:1,b:[1,2]}"},
        // Structure: repeated names stay, in their places.
        {R"({"a":1,"b":2,"a":3})", "{a:1,b:2,a:3}"},
        {R"({"a":{"b":[{},[],{"c":[[1]]}]}})", "{a:{b:[{},[],{c:[[1]]}]}}"},
    };
    const JsonReader reader;
    for (const auto& c : cases) EXPECT_EQ(Parsed(reader, c.input), c.expected) << "input: " << c.input;
}

// Positions count from the character behind the opening brace, and blanks before the document are
// left out. In {"a":1,,"b":2} the second comma has index 7 in the text and is reported at 6. A
// signed number follows the same count: the x in {"a":-1x} has index 7 and is reported at 6, while
// in {"a":1x} it has index 6 and is reported at 6 too.
TEST(JsonReader, ReportsEveryFailureWithItsMessage) {
    const Failure cases[] = {
        // The document must start with an object or null; the position is always 0.
        {"[1]", Kind::Generic, R"(expect open brace or null but was "[" at 0)"},
        {"nul", Kind::Generic, R"(expect open brace or null but was "n" at 0)"},
        {" \t\n x{}", Kind::Generic, R"(expect open brace or null but was "x" at 0)"},
        {"\r\n{}", Kind::Generic, "expect open brace or null but was \"\r\" at 0"},
        {"Привет", Kind::Generic, R"(expect open brace or null but was "П" at 0)"},
        {"\xFF{}", Kind::Generic, "expect open brace or null but was \"\xEF\xBF\xBD\" at 0"},
        // Texts that end too early.
        {"", Kind::EndOfText, endOfText},
        {"  \n\t ", Kind::EndOfText, endOfText},
        {"{", Kind::EndOfText, endOfText},
        {"{ \n", Kind::EndOfText, endOfText},
        {R"({"a")", Kind::EndOfText, endOfText},
        {R"({"a":)", Kind::EndOfText, endOfText},
        {R"({"a": )", Kind::EndOfText, endOfText},
        {R"({"a":1)", Kind::EndOfText, endOfText},
        {R"({"a":-)", Kind::EndOfText, endOfText},
        {R"({"a":1.)", Kind::EndOfText, endOfText},
        {R"({"a":1e)", Kind::EndOfText, endOfText},
        {R"({"a":1e-)", Kind::EndOfText, endOfText},
        {R"({"a":"x")", Kind::EndOfText, endOfText},
        {R"({"a":false)", Kind::EndOfText, endOfText},
        {R"({"a":{})", Kind::EndOfText, endOfText},
        {R"({"a":[)", Kind::EndOfText, endOfText},
        {R"({"a":[1,)", Kind::EndOfText, endOfText},
        {R"({"a":1,)", Kind::EndOfText, endOfText},
        // Where a member name should start.
        {"{a:1}", Kind::Generic, "Unexpected when reading json object, symbol: 'a' at 0"},
        {"  {x}", Kind::Generic, "Unexpected when reading json object, symbol: 'x' at 0"},
        {R"({"a":1,,"b":2})", Kind::Generic, "Unexpected when reading json object, symbol: ',' at 6"},
        {R"({"a":1 ]})", Kind::Generic, "Unexpected when reading json object, symbol: ']' at 6"},
        {R"({"a":truex})", Kind::Generic, "Unexpected when reading json object, symbol: 'x' at 8"},
        {"{\r\n\"a\":1}", Kind::Generic, "Unexpected when reading json object, symbol: '\r' at 0"},
        {R"({"имя":1 ф})", Kind::Generic, "Unexpected when reading json object, symbol: 'ф' at 8"},
        // Where a value should start.
        {R"({"a":x})", Kind::Generic, R"(unexpected open token value "x" at 4)"},
        {R"({"a":[1,,2]})", Kind::Generic, R"(unexpected open token value "," at 7)"},
        {R"({"a":})", Kind::Generic, R"(unexpected open token value "}" at 4)"},
        {R"({"a":False})", Kind::Generic, R"(unexpected open token value "F" at 4)"},
        {"{\"a\":[1,\r2]}", Kind::Generic, "unexpected open token value \"\r\" at 7"},
        {R"({"a":é})", Kind::Generic, R"(unexpected open token value "é" at 4)"},
        {R"({"a":😀})", Kind::Generic, R"(unexpected open token value "😀" at 4)"},
        {R"({"a":𝟎})", Kind::Generic, R"(unexpected open token value "𝟎" at 4)"},
        {"{\"a\":\xFF}", Kind::Generic, "unexpected open token value \"\xEF\xBF\xBD\" at 4"},
        // Positions count UTF-16 units: Cyrillic is one unit a letter, an emoji two,
        // and each ill-formed byte sequence one replacement character.
        {R"({"имя":x})", Kind::Generic, R"(unexpected open token value "x" at 6)"},
        {R"({"😀":x})", Kind::Generic, R"(unexpected open token value "x" at 5)"},
        {R"({"abcdefghijklmnopqrstuvwxyzабвгдеёжз":x})", Kind::Generic,
         R"(unexpected open token value "x" at 38)"},
        {"{\"\xFF\xFE\":x}", Kind::Generic, R"(unexpected open token value "x" at 5)"},
        {"{\"\xE2\x82\":x}", Kind::Generic, R"(unexpected open token value "x" at 4)"},
        {"{\"\xED\xA0\x80\":x}", Kind::Generic, R"(unexpected open token value "x" at 6)"},
        // Strings; the position is that of the opening quote.
        {R"({"a":"x\)", Kind::Generic, "backslash without control symbol at 4"},
        {R"({"имя":"\)", Kind::Generic, "backslash without control symbol at 6"},
        {R"({"a":"xyz)", Kind::Generic, "string without close quote at 4"},
        {R"({"a":"x\"})", Kind::Generic, "string without close quote at 4"},
        {R"({"a":[1,"open]})", Kind::Generic, "string without close quote at 7"},
        // Numbers. For an unsigned number the position is one past the character.
        {R"({"a":1.})", Kind::Generic, "expect number but was } at 7"},
        {R"({"a":1.e5})", Kind::Generic, "expect number but was e at 7"},
        {R"({"a":1e})", Kind::Generic, "expect number but was } at 7"},
        {R"({"a":1E+})", Kind::Generic, "expect number but was } at 8"},
        {R"({"a":-x})", Kind::Generic, "expect number but was x at 5"},
        {R"({"a":+.5})", Kind::Generic, "expect number but was . at 5"},
        {R"({"a":-1.x})", Kind::Generic, "expect number but was x at 7"},
        {R"({"a":-😀})", Kind::Generic, "expect number but was 😀 at 5"},
        {R"({"a":1x})", Kind::Generic, "unexpected end symbol x at 6"},
        {R"({"a":-1x})", Kind::Generic, "unexpected end symbol x at 6"},
        {R"({"a":12:3})", Kind::Generic, "unexpected end symbol : at 7"},
        {R"({"a":1.5.2})", Kind::Generic, "unexpected end symbol . at 8"},
        {R"({"a":0x10})", Kind::Generic, "unexpected end symbol x at 6"},
        {"{\"a\":1\r\n}", Kind::Generic, "unexpected end symbol \r at 6"},
        {R"({"a":1٣x})", Kind::Generic, "unexpected end symbol x at 7"},
        // Failures without a message of their own.
        {R"({"a":tru})", Kind::Generic, noMessage},
        {R"({"a":fals})", Kind::Generic, noMessage},
        {R"({"a":nul})", Kind::Generic, noMessage},
        {R"({"a":true)", Kind::Generic, noMessage},
        {R"({"a":null)", Kind::Generic, noMessage},
        {R"({"a" 1})", Kind::Generic, noMessage},
        {"{\"a\"\r\n:1}", Kind::Generic, noMessage},
        {"{\r\n  \"a\": 1\r\n}", Kind::Generic, "Unexpected when reading json object, symbol: '\r' at 0"},
        {R"({"a)", Kind::Generic, noMessage},
        {R"({"a\"b":1})", Kind::Generic, noMessage},
        {R"({"a":1,})", Kind::Generic, noMessage},
        {R"({"a":[1,]})", Kind::Generic, noMessage},
        {"{,}", Kind::Generic, noMessage},
        {R"({"a":[,]})", Kind::Generic, noMessage},
        // Numbers outside 32 bits, and digits the conversions do not take.
        {R"({"a":3000000000})", Kind::Overflow, "number 3000000000 is outside the 32-bit integer range at 4"},
        {R"({"a":2147483648})", Kind::Overflow, "number 2147483648 is outside the 32-bit integer range at 4"},
        {R"({"a":-2147483649})", Kind::Overflow,
         "number -2147483649 is outside the 32-bit integer range at 4"},
        {R"({"b":1,"a":99999999999999999999999})", Kind::Overflow,
         "number 99999999999999999999999 is outside the 32-bit integer range at 10"},
        {R"({"a":1e39})", Kind::Overflow, "number 1e39 is outside the 32-bit float range at 4"},
        {R"({"a":-3.5e38})", Kind::Overflow, "number -3.5e38 is outside the 32-bit float range at 4"},
        {R"({"a":1٣})", Kind::Format, "number 1٣ is not in a valid format at 4"},
        {R"({"a":٣})", Kind::Format, "number ٣ is not in a valid format at 4"},
        {R"({"a":1.٣})", Kind::Format, "number 1.٣ is not in a valid format at 4"},
        {R"({"a":1e٣})", Kind::Format, "number 1e٣ is not in a valid format at 4"},
        {R"({"a":٣9999999999999})", Kind::Format, "number ٣9999999999999 is not in a valid format at 4"},
    };
    // The scan takes ٣ as a digit and the conversion then refuses it: {"a":1٣} is a Format error
    // at the start of the number, but in {"a":1٣x} the x is reported instead. The place of a cut
    // matters as well: after false the text ends too early, whereas after true or null the error
    // is Generic and has no position.
    const JsonReader reader;
    // Ill-formed bytes move the later positions. The cut sequence \xE2\x82 counts as one
    // character, which puts the x at 4, but \xED\xA0\x80 counts as three and puts it at 6.
    for (const Failure& failure : cases) ExpectFailure(reader, failure);
}

// The same run goes into every gap between tokens inside the root object, and its length must not
// change the result.
TEST(JsonReader, SkipsWhitespaceRunsOfAnyLength) {
    const JsonReader reader;
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string run;
        // Repeats space, tab, line feed, space, so a run of 5 is those four and one more space.
        // Carriage return is missing because the reader does not take it as whitespace.
        for (std::size_t i = 0; i < length; ++i) run += " \t\n "[i % 4];
        const std::string text = "{" + run + "\"a\"" + run + ":" + run + "[" + run + "1" + run + "," + run +
                                 "2" + run + "]" + run + "}";
        EXPECT_EQ(Parsed(reader, text), "{a:[1,2]}") << "run of " << length;
        // The run counts towards the position and the brace does not, so a \r behind 5 blanks is
        // reported at 5.
        ExpectFailure(reader,
                      {"{" + run + "\r", Kind::Generic,
                       "Unexpected when reading json object, symbol: '\r' at " + std::to_string(length)});
    }
}

// With the flag one comma may stand before a closing brace or bracket, even where no value
// precedes it, as in {,}. Two commas in a row stay an error, with the same message and position as
// without the flag.
TEST(JsonReader, UnusedCommasNeedTheFlag) {
    JsonReader reader;
    reader.AllowUnusedCommas = true;
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {R"({"a":1,})", "{a:1}"},   {R"({"a":[1,]})", "{a:[1]}"}, {"{,}", "{}"},
        {R"({"a":[,]})", "{a:[]}"}, {R"({,"a":1 ,})", "{a:1}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parsed(reader, c.input), c.expected) << "input: " << c.input;

    ExpectFailure(reader, {R"({"a":1,,"b":2})", Kind::Generic,
                           "Unexpected when reading json object, symbol: ',' at 6"});
    ExpectFailure(reader, {R"({"a":[1,,]})", Kind::Generic, R"(unexpected open token value "," at 7)"});
}

// Floats are correctly rounded to 32 bits, with the standard conversion as the
// judge: near the limits where exact short cuts stop working, and over many random
// texts of every shape the dialect takes.
TEST(JsonReader, RoundsFloatsCorrectly) {
    const JsonReader reader;
    // The assertion below leaves only this lambda, so after a failure the loops go on with the
    // next number.
    const auto expectSameFloat = [&reader](const std::string& number) {
        const std::string text = R"({"a":)" + number + "}";
        const auto document = reader.Parse(std::string_view(text));
        const JsonNumber read = document->Get("a").NumberValue();
        // A number passed in needs a dot or an exponent; without either the reader returns an
        // integer and there is no float to compare.
        ASSERT_FALSE(read.IsInteger()) << number;
        float expected = 0.0f;
        // The dialect allows a leading plus, which std::from_chars does not accept. The reader
        // still gets the number with its plus.
        const std::string unsigned_ = number[0] == '+' ? number.substr(1) : number;
        std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), expected);
        // Compares bits because == treats -0.0 and 0.0 as equal, and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.FloatValue()), std::bit_cast<std::uint32_t>(expected))
            << number << " read as " << read.ToString(std::locale::classic());
    };
    // A float has 24 significant bits, so 16777217.0, which is 2^24 + 1, lies halfway between the
    // floats 16777216 and 16777218 and goes to 16777216, the one with the even significand.
    for (const char* number : {"16777216.0",    "16777217.0",
                               "16777218.5",    "1677721.7",
                               "16777.2165",    "0.0000000001",
                               "1e10",          "1e-10",
                               "1e11",          "1e-11",
                               "9999999e10",    "16777215e-10",
                               "16777217e-10",  "-0.0",
                               "+0.0",          "-0e0",
                               "123456.7e-4",   "0.1",
                               "0.3",           "3.0000001",
                               "1.00000006",    "1.00000018",
                               "7.038531e-26",  "0.000",
                               "00000.5e+0005", "1e0000000000000000001",
                               "4.7e-38",       "-65.613616999999977",
                               "3.4028235e38"}) {
        expectSameFloat(number);
    }
    // A fixed seed and plain remainders, rather than a library distribution, give the same texts
    // on each run and platform, so a failure can be repeated.
    std::mt19937 random(20261223);
    // At most nine digits before the dot and an exponent of at most 15 keep the values below 1e24,
    // well inside the float range. That is why the lambda need not look at the result code of
    // from_chars.
    for (int i = 0; i < 20000; ++i) {
        std::string number = random() % 2 ? "-" : "";
        for (int n = 1 + static_cast<int>(random() % 9); n > 0; --n)
            number += static_cast<char>('0' + random() % 10);
        if (random() % 4 != 0) {
            number += '.';
            for (int n = 1 + static_cast<int>(random() % 9); n > 0; --n)
                number += static_cast<char>('0' + random() % 10);
        }
        // A number without a dot must get an exponent, or the reader would take it as an integer.
        if (random() % 3 == 0 || number.find('.') == std::string::npos) {
            number += random() % 2 ? "e" : "E";
            const int exponent = static_cast<int>(random() % 31) - 15;
            // std::to_string writes the minus of a negative exponent itself; only zero and
            // positive ones may get an explicit plus here.
            number += (exponent >= 0 && random() % 2 ? "+" : "") + std::to_string(exponent);
        }
        expectSameFloat(number);
    }
}

// The one-pass conversion at its edges: more than 19 significant digits (where
// only the first ones are kept), halfway cases, subnormals, the limits of the
// range, and random numbers of up to 40 digits and any exponent the range allows,
// always with the standard conversion as the judge. What it finds too large is an
// overflow error, as the standard conversion finds it out of range.
TEST(JsonReader, RoundsLongAndExtremeFloatsCorrectly) {
    const JsonReader reader;
    // Expects one of three outcomes: the bits from_chars finds, a signed zero for a number that is
    // too small, or a JsonOverflowException for one that is too large. The number goes to
    // from_chars unchanged, so it must not start with a plus.
    const auto expectStandardResult = [&reader](const std::string& number) {
        const std::string text = R"({"a":)" + number + "}";
        float expected = 0.0f;
        // On a range error from_chars leaves expected as it was and returns the same code for too
        // large and too small, so the two have to be told apart afterwards.
        const auto standard = std::from_chars(number.data(), number.data() + number.size(), expected);
        // A negative exponent is taken to mean too small. This holds for the random numbers: with
        // at most 25 digits before the dot, even e-1 leaves them below 1e24. A much longer number
        // with a small negative exponent would break the rule.
        const bool tooLarge =
            standard.ec == std::errc::result_out_of_range && number.find("e-") == std::string::npos;
        try {
            const JsonNumber read = reader.Parse(std::string_view(text))->Get("a").NumberValue();
            // A number that is too large must end in the catch block; getting a value for it is a
            // failure.
            EXPECT_FALSE(tooLarge) << number << " read as " << read.ToString(std::locale::classic());
            // The zero takes the sign of the text, so -1e-46 has to be read as -0.0.
            if (standard.ec == std::errc::result_out_of_range) expected = number[0] == '-' ? -0.0f : 0.0f;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read.FloatValue()), std::bit_cast<std::uint32_t>(expected))
                << number << " read as " << read.ToString(std::locale::classic());
        } catch (const JsonOverflowException& error) {
            EXPECT_TRUE(tooLarge) << number << ": " << error.what();
            // The message repeats the number as written. Its position is 4 because {"a": takes
            // five characters and the brace is not counted.
            EXPECT_EQ(error.what(), "number " + number + " is outside the 32-bit float range at 4");
        }
    };
    // Ties go to the even significand: 1.000000059604644775390625 is 1 + 2^-24 and rounds down to
    // 1, while 1.000000178813934326171875 is 1 + 3 * 2^-24 and rounds up to 1 + 2^-22. The
    // smallest float is about 1.4e-45; 7.006492321624085e-46 lies just under half of it and
    // becomes zero, 7.006492321624086e-46 lies just over and becomes that float.
    for (const char* number :
         {// Halfway between 1 and the next float: to even, and just above or below it.
          "1.000000059604644775390625", "1.0000000596046447753906250000000001",
          "1.0000000596046447753906249999999999", "1.000000178813934326171875",
          // 25 significant digits whose dropped part decides nothing, and ones where it decides.
          "123456789012345678901234.5", "0.1000000000000000000000000001", "9999999999999999999999999e-30",
          // Leading zeros never count as significant digits.
          "0.000000000000000000000000000000000000000000000001e40", "000000000000000000000000000001.5",
          // Subnormals, the smallest, and what rounds to zero.
          "1e-45", "1.4e-45", "7.006492321624085e-46", "7.006492321624086e-46", "7e-46", "-1e-46",
          "1.1754942e-38", "1.17549435e-38", "2.2e-44", "1e-300", "-1e-99999999999",
          // The top of the range: the largest float, the halfway point to the next power, beyond.
          "3.4028234663852886e38", "3.4028235677973362e38", "3.4028235677973366e38", "3.5e38", "1e39",
          "-3.4028235677973366e38", "1e99999999999", "0e99999999999", "-0.0e-5"}) {
        expectStandardResult(number);
    }
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 50000; ++i) {
        std::string number = random() % 2 ? "-" : "";
        const int integerDigits = 1 + static_cast<int>(random() % 25);
        for (int n = 0; n < integerDigits; ++n) number += static_cast<char>('0' + random() % 10);
        if (random() % 2) {
            number += '.';
            for (int n = 1 + static_cast<int>(random() % 20); n > 0; --n)
                number += static_cast<char>('0' + random() % 10);
        }
        // With one digit the exponent runs from -80 to 39, with 25 digits from -92 to 27, so the
        // numbers pass both ends of the float range. Writing the e each time makes even a number
        // without a dot a float.
        number += "e" + std::to_string(static_cast<int>(random() % 120) - 80 - integerDigits / 2);
        expectStandardResult(number);
    }
}

// A part of a document stays valid on its own after the rest is dropped, and so do
// long texts copied out of it.
TEST(JsonReader, PartsOutliveTheirDocument) {
    const std::string longText(100, 'x');
    std::shared_ptr<JsonObject> inner;
    std::shared_ptr<JsonArray> list;
    JsonValue text;
    {
        auto document =
            JsonReader().Parse(R"({"a":{"b":")" + longText + R"(","c":[1,2,{"d":[3]}]},"e":[4]})");
        // Only inner, list and text outlive the block, so they have to keep what they need of the
        // document alive themselves.
        inner = document->Get("a").ObjectValue();
        list = document->Get("e").ArrayValue();
        text = inner->Get("b");
    }
    EXPECT_EQ(Describe(*inner), R"({b:")" + longText + R"(",c:[1,2,{d:[3]}]})");
    EXPECT_EQ(Describe(JsonValue(list)), "[4]");
    // From here text has to do without the object it was read from.
    inner.reset();
    EXPECT_EQ(text.StringValue(), longText);
}

// Names and values copied out of a document hold it: they stay valid when every
// reference to the document is gone, whichever thread drops what last.
TEST(JsonReader, CopiesOutOfADocumentHoldIt) {
    const std::string longName(40, 'n');
    const std::string longText(40, 't');
    std::vector<JsonProperty> properties;
    // Declared outside the block so that the threads may still be running when document and list
    // go out of scope.
    std::vector<std::thread> threads;
    {
        const auto document = JsonReader().Parse(R"({")" + longName + R"(":")" + longText +
                                                 R"(","list":[{"x":")" + longText + R"("},2],"short":"s"})");
        // Copies the three members in the order they were written, which the indexes at the end
        // rely on.
        properties = *document->GetProperties();
        const JsonValue list = document->Get("list");
        for (int i = 0; i < 4; ++i) {
            // Captures list by value: the block may end before the thread has started, and a
            // reference would then dangle.
            threads.emplace_back([list, longText] {
                for (int n = 0; n < 1000; ++n) {
                    // Takes a copy of the element and drops it in each round, so four threads take
                    // and release holds on the same document at the same time.
                    const JsonValue element = *list.ArrayValue()->begin();
                    EXPECT_EQ(element.ObjectValue()->Get("x").StringValue(), longText);
                }
            });
        }
    }
    // Once the threads have ended, their copies are gone and the checks below rest on properties
    // alone.
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0].Name, longName);
    // Compares once more after a conversion to std::string, which has to give the same characters.
    EXPECT_EQ(std::string(properties[0].Name), longName);
    EXPECT_EQ(properties[0].Value.StringValue(), longText);
    EXPECT_EQ(Describe(properties[1].Value), "[{x:\"" + longText + "\"},2]");
    EXPECT_EQ(properties[2].Name, "short");
}

// Every length of name and text, short and long, reads back, also where the text
// ends right behind it (the buffer is exactly as long as the text, so reading past
// its end shows in the sanitizer build).
TEST(JsonReader, NamesAndTextsOfEveryLengthReadBack) {
    const JsonReader reader;
    // Length 2, for example, gives {"ab":"ab"} and {"ab":["ab"]}; in the first only a quote and a
    // brace follow the last word. Length 0 covers the empty name and the empty text.
    for (std::size_t length = 0; length <= 20; ++length) {
        std::string word(length, 'w');
        // Different letters show a shifted or mixed-up copy, which a row of equal ones would hide.
        for (std::size_t i = 0; i < length; ++i) word[i] = static_cast<char>('a' + i);
        for (const std::string& text :
             {"{\"" + word + "\":\"" + word + "\"}", "{\"" + word + "\":[\"" + word + "\"]}"}) {
            // A std::string keeps a zero byte behind its characters, so a read one past the end
            // would go unnoticed there.
            const auto exact = std::make_unique<char[]>(text.size());
            std::memcpy(exact.get(), text.data(), text.size());
            const auto document = reader.Parse(std::string_view(exact.get(), text.size()));
            const JsonProperty& property = *document->begin();
            EXPECT_EQ(property.Name, word) << text;
            // In the second form the word lies one level deeper, as the only element of the array.
            const JsonValue& value = property.Value.Type() == JsonValueType::Array
                                         ? *property.Value.ArrayValue()->begin()
                                         : property.Value;
            EXPECT_EQ(value.StringValue(), word) << text;
        }
    }
}

TEST(JsonReader, ReadsANullTextAsTheEmptyText) {
    ExpectFailure(JsonReader(), {std::string(), Kind::EndOfText, endOfText});
    // The cast gives the null pointer the type const char*. Building a std::string_view from such
    // a pointer is undefined, so null has to be recognised before a view is made; it then ends
    // like the empty text.
    EXPECT_THROW(JsonReader().Parse(static_cast<const char*>(nullptr)), JsonIndexOutOfRangeException);
    EXPECT_EQ(Describe(*JsonReader().Parse("{\"a\":1}")), "{a:1}");
}

TEST(JsonReader, NeverReadsPastTheView) {
    const JsonReader reader;
    // Behind each cut below, this string goes on with characters that would continue the document,
    // so a read past the end would change the result.
    const std::string text = R"({"a":true}{"b":123})";
    // Cuts right behind true, at {"a":true. ExpectFailure parses its own copy of these nine
    // characters, while the two checks below pass views into the longer string.
    ExpectFailure(reader, {text.substr(0, 9), Kind::Generic, noMessage});
    // The view is {"b":12 and ends inside the number; the 3} behind it would complete the
    // document.
    EXPECT_THROW(reader.Parse(std::string_view(text).substr(10, 7)), JsonIndexOutOfRangeException);
    // The view ends behind the colon, just where true begins.
    EXPECT_THROW(reader.Parse(std::string_view(text).substr(0, 5)), JsonIndexOutOfRangeException);
}

// Both limits are inclusive: 0 and 4097 are the nearest values outside them.
TEST(JsonReader, SetMaxDepthAcceptsOneTo4096) {
    JsonReader reader;
    for (const std::int32_t bad : {0, -1, 4097}) {
        try {
            reader.SetMaxDepth(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const JsonArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "maxDepth");
            EXPECT_NE(std::string(error.what()).find("maxDepth"), std::string::npos);
        }
    }
    // A refused value leaves the old one in place.
    reader.SetMaxDepth(2);
    EXPECT_THROW(reader.SetMaxDepth(4097), JsonArgumentOutOfRangeException);
    // {"a":{}} needs three slots, so it is refused only while the limit of 2 is still in force;
    // with 4097 stored it would parse.
    ExpectFailure(reader, {R"({"a":{}})", Kind::Generic, "Max depth reached"});
    EXPECT_NO_THROW(reader.SetMaxDepth(4096));
}

// An open object or array takes one slot and so does the value being read inside it; values side
// by side use the same slot in turn. {"a":1} therefore needs two, {"a":{}} three, {"a":[1,2]} four
// (object, member, array, element) and {"a":[[]]} five.
TEST(JsonReader, DepthCountsOneSlotForEachValueAndContainer) {
    JsonReader reader;
    reader.SetMaxDepth(1);
    EXPECT_EQ(Parsed(reader, "{}"), "{}");
    ExpectFailure(reader, {R"({"a":1})", Kind::Generic, "Max depth reached"});

    reader.SetMaxDepth(2);
    EXPECT_EQ(Parsed(reader, R"({"a":1,"b":"x"})"), R"({a:1,b:"x"})");
    ExpectFailure(reader, {R"({"a":{}})", Kind::Generic, "Max depth reached"});
    ExpectFailure(reader, {R"({"a":[]})", Kind::Generic, "Max depth reached"});

    reader.SetMaxDepth(4);
    EXPECT_EQ(Parsed(reader, R"({"a":[1,2]})"), "{a:[1,2]}");
    ExpectFailure(reader, {R"({"a":[[]]})", Kind::Generic, "Max depth reached"});
}

// Each level takes two slots, one for the object and one for its member's value. 32 levels need 64
// and 33 need 66, so a default below 64 or above 65 would fail here.
TEST(JsonReader, DefaultDepthTakes32NestedObjects) {
    const JsonReader reader;
    EXPECT_NO_THROW(reader.Parse(Nested(32, "{\"a\":1}")));
    ExpectFailure(reader, {Nested(33, "{\"a\":1}"), Kind::Generic, "Max depth reached"});
}

// At two slots a level, 2048 objects fill the highest limit of 4096 exactly, and 2049 would need
// 4098.
TEST(JsonReader, DeepestDocumentsNeedNoCallStack) {
    JsonReader reader;
    reader.SetMaxDepth(4096);
    EXPECT_NO_THROW(reader.Parse(Nested(2048, "{\"a\":1}")));
    ExpectFailure(reader, {Nested(2049, "{\"a\":1}"), Kind::Generic, "Max depth reached"});
    // The root must be an object or null, so the first bracket decides and depth plays no part.
    ExpectFailure(reader,
                  {std::string(100000, '['), Kind::Generic, R"(expect open brace or null but was "[" at 0)"});
    // The root object and its member take two slots and each open array two more with its element.
    // So 2047 arrays fit into 4096 slots, and the next one is refused long before the 100000 are
    // reached.
    ExpectFailure(reader, {"{\"a\":" + std::string(100000, '['), Kind::Generic, "Max depth reached"});
}

// A failed parse must leave nothing behind in the reader: the first text breaks off inside an open
// object, and the next two must come out as if read by a new reader.
TEST(JsonReader, OneReaderServesManyParses) {
    const JsonReader reader;
    ExpectFailure(reader, {R"({"a":x})", Kind::Generic, R"(unexpected open token value "x" at 4)"});
    EXPECT_EQ(Parsed(reader, R"({"a":[1,{"b":"c"}]})"), R"({a:[1,{b:"c"}]})");
    EXPECT_EQ(Parsed(reader, R"({"d":2})"), "{d:2}");
}

} // namespace
} // namespace Zelvane::Json
