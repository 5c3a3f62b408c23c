/*
 * Checks how scenario text is split into lines and words and what the parser reports for a faulty
 * line; no scenario is run here. The lexer tests call the two splitting functions directly, and
 * the others go through ScenarioRunner::Parse with a ScenarioParseState that tells it what it may
 * assume about the app. ParseError turns a thrown ScenarioError into its text, so a table can pair
 * each bad line with its message. The last test feeds in files from disk and accepts either a
 * successful parse or a ScenarioError.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioLexer.h"
#include "app/scenario/ScenarioRunner.h"

using namespace Zelvane::App;

namespace {

// A state in which scenes 0 and 1 exist and nothing else is set, so `start 1` is accepted and
// `start 7` is refused. Parsing needs hasScene because it checks the index of a scene before any
// scene is loaded.
ScenarioParseState StateWithScenes() {
    ScenarioParseState state;
    state.hasScene = [](int index) { return index == 0 || index == 1; };
    return state;
}

// Parses a text and returns the fault's message. The file name is fixed, which is why the expected
// messages begin with s.scn. A text that parses gives \"(no error)\", which matches no entry of
// the table, and an exception of another type passes through and fails the test.
std::string ParseError(const std::string& text) {
    try {
        ScenarioRunner::Parse(text, "s.scn", StateWithScenes());
    } catch (const ScenarioError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(ScenarioLexerTest, SplitsWordsHonouringQuotesEscapesAndComments) {
    // A tab separates words as a space does, and quotes keep the space in Main Menu. Inside quotes
    // a backslash escapes a quote or another backslash, so the last word comes out as a \"b\" \\c.
    // The note after # gives no word.
    const auto words =
        SplitScenarioWords("call  \"Main Menu\"\tMenu.Open \"a \\\"b\\\" \\\\c\" # note", "f", 1);
    EXPECT_EQ(words, (std::vector<std::string>{"call", "Main Menu", "Menu.Open", "a \"b\" \\c"}));
    EXPECT_TRUE(SplitScenarioWords("   # only a comment", "f", 1).empty());
    // An empty pair of quotes is a word of length zero, not nothing, so a command can be given an
    // empty argument.
    EXPECT_EQ(SplitScenarioWords("\"\"", "f", 1), (std::vector<std::string>{""}));
}

TEST(ScenarioLexerTest, NumbersLinesCountingBlankAndCommentLines) {
    const auto lines = ReadScenarioLines("\n# c\nframes 1\r\n\n  dt 0.5\n", "f");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[1].number, 5);
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"dt", "0.5"}));
}

struct BadLine {
    const char* text;
    const char* message;
};

// Shows the scenario text in GoogleTest's reports, where the struct would otherwise appear as raw
// bytes or pointers.
void PrintTo(const BadLine& line, std::ostream* out) { *out << line.text; }

class ScenarioParserErrors : public ::testing::TestWithParam<BadLine> {};

// Messages are compared in full unless they end in \": \", so new wording in the parser has to be
// carried over to the table.
TEST_P(ScenarioParserErrors, NameTheFileLineAndProblem) {
    const std::string message = GetParam().message;
    // A message ending in ": " ends in what a library says, which is not ours to fix.
    if (message.ends_with(": "))
        EXPECT_TRUE(ParseError(GetParam().text).starts_with(message)) << ParseError(GetParam().text);
    else
        EXPECT_EQ(ParseError(GetParam().text), message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioParserErrors,
    ::testing::Values(
        BadLine{"jump 3", "s.scn:1: unknown command 'jump'"},
        BadLine{"frames", "s.scn:1: frames: missing N (frames)"},
        BadLine{"frames -1", "s.scn:1: frames: N (frames) must be a whole number of 0 or more, not '-1'"},
        BadLine{"frames 2 3", "s.scn:1: frames: unexpected '3'"},
        BadLine{"dt fast", "s.scn:1: dt: S (seconds) must be a number, not 'fast'"},
        BadLine{"dt 1,5", "s.scn:1: dt: S (seconds) must be a number, not '1,5'"},
        BadLine{"wait -2", "s.scn:1: wait: S (seconds) must not be negative"},
        BadLine{"timescale nan", "s.scn:1: timescale: X (time scale) must be a number, not 'nan'"},
        BadLine{"\n\ntrack moved A Tracking",
                "s.scn:3: track: expected added, updated or removed, not 'moved'"},
        BadLine{"track added A Tracked",
                "s.scn:1: track: STATE must be None, Limited or Tracking, not 'Tracked'"},
        BadLine{"track added A Tracking at 1 2", "s.scn:1: track: missing Z"},
        BadLine{"track added A Tracking at 1 2 3 at 4 5 6",
                "s.scn:1: track: unexpected 'at' (expected at X Y Z or rot X Y Z W, each at most once)"},
        BadLine{"track added A Tracking rot 0 0 0 0", "s.scn:1: track: rot must not be all zeros"},
        BadLine{"track removed A Tracking", "s.scn:1: track: unexpected 'Tracking'"},
        BadLine{"start 7", "s.scn:1: start: no scene with build index 7"},
        BadLine{"start\nstart 1", "s.scn:2: start: the app is already started"},
        BadLine{"start\nscreen 800 600", "s.scn:2: screen: must come before start"},
        BadLine{"screen 0 600", "s.scn:1: screen: the screen must be at least 1 x 1 pixel"},
        BadLine{"frames 1\ndt \"0.5", "s.scn:2: unclosed quote"},
        BadLine{"dt ab\"c", "s.scn:1: a quote may only start a word"},
        BadLine{
            "orientation Sideways",
            "s.scn:1: orientation: NAME must be one of Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, "
            "LandscapeRight, FaceUp, FaceDown, not 'Sideways'"},
        BadLine{"press", "s.scn:1: press: missing BUTTON"},
        BadLine{"swipe 0 0 10 10 1e9", "s.scn:1: swipe: S must be at most 60 seconds"},
        BadLine{"tap 10", "s.scn:1: tap: missing Y"},
        BadLine{"call Panel UITweener.Fly", "s.scn:1: call: unknown operation 'UITweener.Fly'"},
        BadLine{"strat 1", "s.scn:1: unknown command 'strat', did you mean 'start'?"},
        BadLine{"call Panel UITweener.ShowArtistInf",
                "s.scn:1: call: unknown operation 'UITweener.ShowArtistInf', did you mean "
                "'UITweener.ShowArtistInfo'?"},
        BadLine{"expect", "s.scn:1: expect: missing event, widget, setting or file"},
        BadLine{"expect evnt placed",
                "s.scn:1: expect: expected event, widget, setting or file, not 'evnt', did you "
                "mean 'event'?"},
        BadLine{"expect no no event placed",
                "s.scn:1: expect: expected event, widget, setting or file, not 'no'"},
        BadLine{"expect event placed /(/", "s.scn:1: expect: bad regular expression /(/: "},
        // RE2's syntax: no back-references, no look-around.
        BadLine{"expect event placed /(a)\\1/",
                "s.scn:1: expect: bad regular expression /(a)\\1/: invalid escape sequence: \\1"},
        BadLine{"expect event placed /a(?=b)/", "s.scn:1: expect: bad regular expression /a(?=b)/: "},
        // A snapshot writes NAME.png into the snapshots folder, and nowhere else.
        BadLine{"snapshot ../x", "s.scn:1: snapshot: NAME must be a file name, without '/', not '../x'"},
        BadLine{"snapshot /tmp/x", "s.scn:1: snapshot: NAME must be a file name, without '/', not '/tmp/x'"},
        BadLine{"expect event placed a b",
                "s.scn:1: expect: unexpected 'b' (expected event KIND [TEXT] [within S])"},
        BadLine{"expect event placed within -1", "s.scn:1: expect: S (seconds) must not be negative"},
        BadLine{"expect widget Panel colour red", "s.scn:1: expect: unexpected 'colour' (expected text TEXT, "
                                                  "alpha A or at X Y, each at most once)"},
        BadLine{"expect widget Panel at 1", "s.scn:1: expect: missing Y"},
        BadLine{"expect setting key 1", "s.scn:1: expect: expected '= N' after the key, not '1'"},
        BadLine{"expect setting key = 1.5",
                "s.scn:1: expect: N must be a whole number (settings hold integers)"},
        BadLine{"expect file /etc/passwd",
                "s.scn:1: expect: PATH must lie inside the data folder, not '/etc/passwd'"},
        BadLine{"expect file Video/../../x", "s.scn:1: expect: PATH must lie inside the data folder, not "
                                             "'Video/../../x'"}));

TEST(ScenarioParserTest, AGoodScenarioParsesIntoOneStepPerCommand) {
    const auto steps = ScenarioRunner::Parse("screen 1080 1920\nstart 1 # main\ndt 0.02\ntimescale "
                                             "0.5\ntrack added \"page one\" Tracking at 0 0 1 rot 0 0 0 1\n"
                                             "frames 3\nwait 0.5\ntrack removed \"page one\"\n",
                                             "s.scn", StateWithScenes());
    // The eight commands are screen, start, dt, timescale, track, frames, wait and track. The
    // comment behind `start 1` adds no step, and that step keeps its line, 2.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[1].line, 2);
}

// The scenario fuzz target's hostile seeds, and every input it found and kept: each
// parses, or fails as a scenario fault naming its line, with the app's states alike.
TEST(ScenarioFuzzInputs, EachParsesOrIsAScenarioError) {
    std::vector<std::filesystem::path> inputs;
    for (const char* folder : {"fuzz/seeds/scenario", "tests/fixtures/scenario/crashes"}) {
        const std::filesystem::path path = std::filesystem::path(ZELVANE_SOURCE_DIR) / folder;
        // directory_iterator throws on a folder that does not exist, so a missing one is skipped.
        // The assertion after the loop then makes sure that at least one input was found, as a
        // test with no inputs would otherwise pass.
        if (std::filesystem::is_directory(path))
            for (const auto& entry : std::filesystem::directory_iterator(path))
                inputs.push_back(entry.path());
    }
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        // Binary mode hands the parser the bytes exactly as they are stored.
        std::ifstream in(input, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ScenarioParseState camera = StateWithScenes();
        // The second state has a camera and an app that is already started, so commands whose
        // acceptance depends on either can take another path than in the first.
        camera.camera = camera.started = true;
        for (const ScenarioParseState& state : {StateWithScenes(), camera}) {
            try {
                ScenarioRunner::Parse(text, "fuzz.scn", state);
            } catch (const ScenarioError& error) {
                // Only ScenarioError is caught. An exception of another type leaves the loop and
                // fails the test, and the input's path is printed if the message lacks its file
                // prefix.
                EXPECT_THAT(error.what(), ::testing::StartsWith("fuzz.scn:")) << input;
            }
        }
    }
}

} // namespace
