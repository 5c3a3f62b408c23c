/*
 * Runs the json and config commands inside the test process and checks their exit code, output and
 * error text. Arguments go in as a list and both streams are captured as strings, so no program is
 * started. In these tests 0 means success, 1 that the file or the reply could not be used, and 2
 * that the arguments were wrong. The config tests that need a reply queue it on a local service
 * first and then ask for it by that service's address.
 */
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConfigurationService.h"
#include "Scripts/Experimental/RemoteConfig.h"
#include "SteppingClock.h"
#include "app/cli/ConfigCommand.h"
#include "app/cli/JsonCommand.h"

using namespace Zelvane::App;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Zelvane::Testing::ConfigurationReply;
using Zelvane::Testing::ConfigurationService;

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Takes any callable with the commands' shape of arguments, output and error stream, and keeps
// what each stream received apart, so a test can tell a message sent to the wrong one.
template <class Command> Outcome Call(Command command, const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = command(arguments, out, err);
    return {code, out.str(), err.str()};
}

std::string Fixture(const std::string& name) {
    return std::string(ZELVANE_SOURCE_DIR) + "/tests/fixtures/remote_config/" + name;
}

// Binary mode keeps line ends as they are for an exact comparison. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(JsonCommandTest, PrintsAReplyAsIndentedJsonThatReadsBackTheSame) {
    const Outcome result = Call(JsonCommand, {Fixture("reply.json")});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, ReadFile(Fixture("reply.indented.json")));
    EXPECT_THAT(result.err, IsEmpty());

    // The printed document is read as the same document.
    const std::string printed = testing::TempDir() + "/zelvane-printed.json";
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before the command reads it.
    std::ofstream(printed, std::ios::binary) << result.out;
    // Printing the printed text again must change nothing, which shows that the indented form is
    // stable.
    EXPECT_EQ(Call(JsonCommand, {printed}).out, result.out);
}

struct JsonCase {
    std::vector<std::string> arguments;
    int code;
    // An entry that ends in a line break pins the whole first line; one without it leaves the rest
    // open, such as the system's wording after "No such file".
    std::string err; // the start of what goes to stderr
};

TEST(JsonCommandTest, ReportsTheReadersExactMessageAndBadOptions) {
    // The depth values sit on both sides of the accepted range, 0 just below 1 and 4097 just above
    // 4096, and "3x" shows that a number with something after it is refused whole. The empty
    // fixture name gives the path of the fixtures folder itself. The device is expected to be
    // turned down for its kind, with the kind named in the message.
    const std::vector<JsonCase> cases = {
        {{Fixture("bare-word.json")},
         1,
         Fixture("bare-word.json") + ": unexpected open token value \"x\" at 4\n"},
        {{Fixture("trailing-comma.json")}, 1, Fixture("trailing-comma.json") + ": json text is not valid\n"},
        {{Fixture("nested.json"), "--max-depth", "2"}, 1, Fixture("nested.json") + ": Max depth reached\n"},
        {{Fixture("missing.json")},
         1,
         "zelvane json: cannot read " + Fixture("missing.json") + ": No such file"},
        {{Fixture("")}, 1, "zelvane json: cannot read " + Fixture("") + ": it is a folder"},
        // A device that never ends is read only up to the cap, which the message states.
        {{"/dev/zero"},
         1,
         "zelvane json: cannot read /dev/zero: it is not a regular file but a character device\n"},
        {{}, 2, "zelvane json: FILE is required (see 'zelvane json --help')\n"},
        {{Fixture("reply.json"), "--max-depth", "0"},
         2,
         "zelvane json: --max-depth: needs a whole number from 1 to 4096, got '0' (see 'zelvane json "
         "--help')\n"},
        {{Fixture("reply.json"), "--max-depth", "4097"},
         2,
         "zelvane json: --max-depth: needs a whole number"},
        {{Fixture("reply.json"), "--max-depth", "3x"}, 2, "zelvane json: --max-depth: needs a whole number"},
        {{Fixture("reply.json"), "--strict"}, 2, "zelvane json: unknown option '--strict'"},
    };
    for (const JsonCase& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.arguments));
        const Outcome result = Call(JsonCommand, test.arguments);
        EXPECT_EQ(result.code, test.code);
        EXPECT_THAT(result.err, StartsWith(test.err));
        // Nothing may reach the output on failure, so a caller that pipes it never gets part of a
        // document.
        EXPECT_THAT(result.out, IsEmpty());
    }
}

TEST(JsonCommandTest, TheOptionsChangeWhatTheReaderAccepts) {
    const Outcome commas = Call(JsonCommand, {Fixture("trailing-comma.json"), "--allow-unused-commas"});
    EXPECT_EQ(commas.code, 0) << commas.err;
    // The extra comma is accepted on reading but not printed.
    EXPECT_EQ(commas.out, "{\n  \"a\": 1\n}\n");
    // Here the value is joined with "=", while the table above passes it as a separate argument,
    // so both forms are covered. The same file fails at depth 2.
    const Outcome depth = Call(JsonCommand, {Fixture("nested.json"), "--max-depth=4"});
    EXPECT_EQ(depth.code, 0) << depth.err;
    const Outcome help = Call(JsonCommand, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, StartsWith("Usage: zelvane json FILE [options]\n"));
    EXPECT_THAT(help.out, HasSubstr("--allow-unused-commas"));
}

// GoogleTest makes a new fixture for each test, so replies and recorded paths do not carry over
// from one to another.
struct ConfigCommandTest : ::testing::Test {
    ConfigurationService service;
    const std::string state = "2b7d4f6a-8c1e-4a3b-9d5f-7e6c0b1a2d3e";
    Zelvane::Testing::SteppingClock clock; // still: a reply on its way is waited for

    // What the command does with its options read, its time-out on the test's clock.
    Outcome Ask(const std::string& url) {
        std::ostringstream out, err;
        // Calls the step behind the option reading directly, which is what lets a test supply its
        // own clock.
        const int code = AskConfiguration(url, state, out, err, [this] { return clock.Read(); });
        return {code, out.str(), err.str()};
    }
};

TEST_F(ConfigCommandTest, PrintsThePropertiesOfTheStateItWasGiven) {
    service.Reply(R"({"properties":{"enable_links_page":"false","greeting":"say \"hi\"","":"empty name"}})");
    const Outcome result = Ask(service.BaseUrl());
    ASSERT_EQ(result.code, 0) << result.err;
    // Lines follow the order of the reply; sorted names would put the empty one first. The escaped
    // quotes are printed with their backslashes, as they stand in the reply, and an empty name
    // leaves a line that starts with " = ".
    EXPECT_EQ(result.out, "enable_links_page = false\ngreeting = say \\\"hi\\\"\n = empty name\n");
    // Comparing the whole list also proves that only one request was made, with the state as the
    // last part of its path.
    EXPECT_EQ(service.Paths(), std::vector<std::string>{"/api/1.0/configurations/" + state});
}

TEST_F(ConfigCommandTest, PrintsTheLoggedLineWhenNoConfigurationCame) {
    // No reply is queued because this address refuses the connection, so the service is never
    // reached.
    const Outcome unreachable = Ask(Zelvane::Testing::LoopbackHttpServer::RefusingUrl(""));
    EXPECT_EQ(unreachable.code, 1);
    EXPECT_THAT(unreachable.err, StartsWith("Unknown error: "));
    EXPECT_THAT(unreachable.out, IsEmpty());

    // Here false has no quotes and is a Boolean, unlike the "false" string in the test above; that
    // one value is enough to fail the whole reply.
    service.Reply(R"({"properties":{"enable_links_page":false}})");
    const Outcome wrongType = Ask(service.BaseUrl());
    EXPECT_EQ(wrongType.code, 1);
    EXPECT_EQ(wrongType.err, "Unknown error: cant cast json value from Boolean to String\n");
}

TEST_F(ConfigCommandTest, RefusesOptionsItCannotUse) {
    // In turn: an address without a scheme, a malformed state, a stray argument, an option without
    // its value and an option the command does not have.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--url", "config.example.org"},
                                               {"--state", "not-a-state"},
                                               {"extra"},
                                               {"--url"},
                                               {"--timeout", "5"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const Outcome result = Call(ConfigCommand, arguments);
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, StartsWith("zelvane config: "));
        // One line, pointing to the help instead of holding it.
        EXPECT_THAT(result.err, EndsWith(" (see 'zelvane config --help')\n"));
        // The check above already requires a line break at the end, so a count of one rules out
        // any earlier in the message.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    }
    // The loop only checks how the message starts and ends; this pins the reason in between.
    EXPECT_THAT(Call(ConfigCommand, {"--url", "config.example.org"}).err,
                HasSubstr("Bad url: config.example.org"));
    EXPECT_THAT(Call(ConfigCommand, {"-h"}).out, StartsWith("Usage: zelvane config [options]\n"));
}

} // namespace
