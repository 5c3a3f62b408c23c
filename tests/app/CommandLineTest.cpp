// The zelvane command line as a user meets it: one-line usage errors that name
// the fault and the closest names, help made from each command's options, the
// version, `--` and the options every command takes.
#include "app/cli/CommandLine.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cli/TerminalColor.h"
#include "app/support/ClosestNames.h"

using namespace Zelvane::App;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

// What one run leaves behind: its exit code and the full text of both streams, kept apart so that
// a test can tell which of them a message went to.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Runs the command line inside the test process. The words leave out the program name, so an empty
// list is a bare `zelvane`. Only text written to the two streams passed in is caught here.
Outcome Zelvane(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    // The run is a statement of its own because the streams may be read only after it has ended.
    const int code = RunCommandLine(words, out, err);
    return {code, out.str(), err.str()};
}

struct UsageCase {
    std::vector<std::string> words;
    std::string err; // the whole of stderr
};

// Stderr is compared whole, so a changed word or a second line fails a case. The prefix and the
// help pointer name the command that was reached: `rnu` fails under "zelvane:", while `content
// chek` fails under "zelvane content:".
TEST(CommandLineTest, AUsageFaultIsOneLineWithTheClosestNamesAndAPointerToHelp) {
    // The suggestion is an optional part of the line: `--contnet` gets one, `--tiemout` gets none
    // and the text goes straight on to the help pointer. The same check of a value must also read
    // alike in different commands, as the Bad url rows for `config` and `run` show.
    const std::vector<UsageCase> cases = {
        {{},
         "zelvane: name a command: demo, run, preview, content, scene, json, config, track (see 'zelvane "
         "--help')\n"},
        {{"rnu", "a.scn"}, "zelvane: unknown command 'rnu', did you mean 'run'? (see 'zelvane --help')\n"},
        {{"content"}, "zelvane content: name a command: check, fields, new (see 'zelvane content --help')\n"},
        {{"content", "chek"},
         "zelvane content: unknown command 'chek', did you mean 'check'? (see 'zelvane content --help')\n"},
        {{"run", "a.scn", "--contnet", "pack"},
         "zelvane run: unknown option '--contnet', did you mean '--content'? (see 'zelvane run --help')\n"},
        {{"run", "a.scn", "--jsno=1"},
         "zelvane run: unknown option '--jsno', did you mean '--json'? (see 'zelvane run --help')\n"},
        {{"config", "--tiemout", "5"},
         "zelvane config: unknown option '--tiemout' (see 'zelvane config --help')\n"},
        {{"run"}, "zelvane run: SCENARIO is required (see 'zelvane run --help')\n"},
        {{"run", "a.scn", "b.scn"}, "zelvane run: unexpected argument 'b.scn' (see 'zelvane run --help')\n"},
        {{"run", "a.scn", "--data-dir"},
         "zelvane run: --data-dir: 1 required DIR missing (see 'zelvane run --help')\n"},
        {{"track", "video.mp4", "--fov", "wide"},
         "zelvane track: --fov: needs a positive number, got 'wide' (see 'zelvane track --help')\n"},
        {{"track", "video.mp4", "--fps", "0"},
         "zelvane track: --fps: needs a positive number, got '0' (see 'zelvane track --help')\n"},
        {{"track", "video.mp4", "--remove-after", "inf"},
         "zelvane track: --remove-after: needs a positive number, got 'inf' (see 'zelvane track --help')\n"},
        {{"run", "a.scn", "--fps", "40"},
         "zelvane run: --fps requires --camera (see 'zelvane run --help')\n"},
        {{"demo", "extra"}, "zelvane demo: unexpected argument 'extra' (see 'zelvane demo --help')\n"},
        {{"help", "nosuch"}, "zelvane: unknown command 'nosuch' (see 'zelvane --help')\n"},
        {{"help", "content", "chek"},
         "zelvane content: unknown command 'chek', did you mean 'check'? (see 'zelvane content --help')\n"},
        // The services' addresses are checked alike wherever they are given.
        {{"config", "--url", "ftp://x"}, "zelvane config: Bad url: ftp://x (see 'zelvane config --help')\n"},
        {{"run", "a.scn", "--config-url", "ftp://x"},
         "zelvane run: Bad url: ftp://x (see 'zelvane run --help')\n"},
        // The demo's faults name the demo.
        {{"demo", "--data-dir", "/proc/zelvane-none"},
         "zelvane demo: Cannot create the folder '/proc/zelvane-none': No such file or directory (see "
         "'zelvane "
         "demo --help')\n"},
    };
    for (const UsageCase& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.words));
        const Outcome result = Zelvane(test.words);
        // Code 2 means the command line was used wrongly. The content check returns 1 for a pack
        // with problems, so a script can tell the two apart.
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err, test.err);
        EXPECT_THAT(result.out, IsEmpty());
    }
}

// Walks the list from MakeCommands(), so a command added there is held to these rules without a
// change here.
TEST(CommandLineTest, HelpIsMadeFromEachCommandsOptions) {
    const Outcome top = Zelvane({"--help"});
    EXPECT_EQ(top.code, 0);
    EXPECT_THAT(top.out, StartsWith("Usage: zelvane COMMAND [options]\n"));
    EXPECT_THAT(top.out, HasSubstr("ZELVANE_CONTENT"));
    for (const auto& command : MakeCommands()) {
        std::string name = "zelvane";
        // A path of several words joins up with spaces: content and check give "zelvane content
        // check", the name its usage line must start with.
        for (const std::string& word : command->path()) name += " " + word;
        SCOPED_TRACE(name);
        // Only the first 20 characters of the summary are looked for, so a line break further
        // along in the listing does no harm. A shorter summary is compared whole.
        EXPECT_THAT(top.out, HasSubstr(command->summary().substr(0, 20)));
        // This copy is edited in place through the loop body. For `run` it goes from {run, --help}
        // to {run, -h}, then {run}, then {help, run}, so the order of these edits matters.
        std::vector<std::string> words = command->path();
        words.emplace_back("--help");
        const Outcome help = Zelvane(words);
        EXPECT_EQ(help.code, 0);
        EXPECT_THAT(help.out, StartsWith("Usage: " + name));
        EXPECT_THAT(help.out, HasSubstr("--no-color"));
        // The short form, `help COMMAND` and the full listing say the same.
        words.back() = "-h";
        EXPECT_EQ(Zelvane(words).out, help.out);
        words.pop_back();
        words.insert(words.begin(), "help");
        EXPECT_EQ(Zelvane(words).out, help.out);
        // The full listing, made for the man page, has a part for each command with its options.
        const std::string all = Zelvane({"--help-all"}).out;
        // The newline and the colon pin the whole heading: without the colon, the name of a
        // command that has subcommands would also match the headings of those.
        EXPECT_THAT(all, HasSubstr("\nCommand " + name + ":\n"));
        // Compares everything from the help option to the end, since the usage text above it need
        // not be the same in the listing. If that line were absent, find() would give npos and
        // substr() would throw, which fails the test.
        EXPECT_THAT(all, HasSubstr(help.out.substr(help.out.find("\n  -h,--help"))));
    }
    const Outcome run = Zelvane({"run", "--help"});
    EXPECT_THAT(run.out, HasSubstr("-q,--quiet"));
    EXPECT_THAT(
        run.out,
        HasSubstr("--fps N                 frame rate of an image folder (default 30), with --camera"));
}

TEST(CommandLineTest, VersionNamesTheProjectVersionAndTheCommit) {
    const Outcome version = Zelvane({"--version"});
    EXPECT_EQ(version.code, 0);
    // regex_match has to cover the whole text, final newline included, so nothing may be printed
    // before or after. "zelvane 1.2.3 (commit abc)" with its newline would pass.
    EXPECT_TRUE(std::regex_match(version.out, std::regex(R"(zelvane \d+\.\d+\.\d+ \(commit [^)]+\)\n)")))
        << version.out;
}

TEST(CommandLineTest, DoubleDashEndsTheOptionsAndNoColorIsTakenEverywhere) {
    // Exit code 2 alone would not prove the point, as an unknown option gives it too. The start of
    // the message does: it is the file name, not "zelvane run:".
    const Outcome dashed = Zelvane({"run", "--", "--json"});
    EXPECT_EQ(dashed.code, 2);
    EXPECT_THAT(dashed.err, StartsWith("--json:")); // read as the scenario file, which is missing
    for (const auto& command : MakeCommands()) {
        const std::vector<std::string> path = command->path();
        // The option stands both before and after the command's words, so giving it twice must be
        // accepted as well. `--help` lets commands with required arguments end with 0.
        std::vector<std::string> words = {"--no-color"};
        words.insert(words.end(), path.begin(), path.end());
        words.insert(words.end(), {"--no-color", "--help"});
        EXPECT_EQ(Zelvane(words).code, 0) << ::testing::PrintToString(words);
    }
}

TEST(CommandLineTest, ClosestNamesForgiveASlipOrTwoAndNothingMore) {
    const std::vector<std::string> known = {"demo", "run", "content", "json", "config", "track"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"rnu", {"run"}},         {"RUN", {"run"}},   {"trak", {"track"}}, {"conifg", {"config"}},
        {"contnet", {"content"}}, {"jsno", {"json"}}, {"zebra", {}},       {"x", {}},
    };
    // The lists are compared whole, so one name too many fails as well. "RUN" shows that case does
    // not count, and "zebra" and "x" show that a word far from every known name gets an empty
    // list, not the least bad match.
    for (const auto& [word, expected] : cases) EXPECT_EQ(ClosestNames(word, known), expected) << word;
    // Equally close names are all offered.
    EXPECT_EQ(ClosestNames("cat", {"bat", "cut", "dog"}), (std::vector<std::string>{"bat", "cut"}));
    // The text begins with its own comma, so it can be put right after the quoted word in an error
    // line.
    EXPECT_EQ(DidYouMean("cat", {"bat", "cut"}), ", did you mean 'bat' or 'cut'?");
}

// The decision takes all its inputs as arguments, so the test needs neither a real terminal nor
// changes to the environment.
TEST(CommandLineTest, ColourOnlyOnATerminalAndNotWhenTheUserSaysNo) {
    struct ColorCase {
        bool terminal;
        bool noColorOption;
        // Null stands for a variable that is not set. An empty value counts the same and leaves
        // colour on, while "1" turns it off.
        const char* noColorVariable;
        // Null does not forbid colour on a terminal; "dumb" does.
        const char* term;
        bool color;
    };
    // The first row is the plain yes. The rows after it change one deciding input at a time, so a
    // failure points to the rule that broke.
    const std::vector<ColorCase> cases = {
        {true, false, nullptr, "xterm-256color", true},
        {true, false, nullptr, nullptr, true},
        {false, false, nullptr, "xterm", false},
        {true, true, nullptr, "xterm", false},
        {true, false, "1", "xterm", false},
        {true, false, "", "xterm", true},
        {true, false, nullptr, "dumb", false},
    };
    // The failure message spells the inputs out, with "(unset)" in place of a null pointer, so an
    // unset variable can be told from an empty one.
    for (const ColorCase& test : cases)
        EXPECT_EQ(ColorAllowed(test.terminal, test.noColorOption, test.noColorVariable, test.term),
                  test.color)
            << test.terminal << test.noColorOption
            << (test.noColorVariable ? test.noColorVariable : "(unset)")
            << (test.term ? test.term : "(unset)");
}

} // namespace
