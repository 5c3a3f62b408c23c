// `expect` lines: each holds or fails against what the run did so far and what
// the screen shows, a failure names its line, what was expected and what was
// seen instead, and the run goes on to exit with code 1.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"

using namespace RunSupport;
using ::testing::HasSubstr;

namespace {

struct Case {
    const char* line;
    const char* failure; // a part of the failure message, or null when the expectation holds
};

// After the onboarding is closed and the embankment page was found a second ago
// (its panel up, its fragments downloaded).
const char* const kSetUp = "start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 0.5\n"
                           "track added page-01-embankment Tracking at 0 0 0.5\nwait 1\n";
constexpr int kSetUpLines = 6;
const char* const kArtistName = "\"Canvas/Bottom Panel/Artist Title/Artist Name\"";

const std::vector<Case> kCases = {
    {"expect event placed \"embankment\"", nullptr},
    {"expect event picture \"Набережная\" within 2", nullptr},
    {"expect event http /succeeded.*videos.*[(]200,/", nullptr},
    {"expect event setting", nullptr},
    {"expect no event warning", nullptr},
    {"expect widget {artist} text \"Анна\" alpha 1 at 40 422", nullptr},
    {"expect no widget \"Canvas/Bottom Panel/Picture Title/Picture Name\"", nullptr}, // off the screen
    {"expect setting not_first_launch = 1", nullptr},
    {"expect no setting never_written", nullptr},
    {"expect file Video/embankment-dawn.mp4", nullptr},
    {"expect no file Video/calendar.mp4", nullptr},
    {"expect event placed \"bridge\"",
     "expected event placed \"bridge\", saw placed \"TrackableImageRoot_page-01-embankment at (0.000"},
    {"expect event picture \"Набережная\" within 0.5",
     "expected event picture \"Набережная\" within 0.5 s, saw picture \"found \"Набережная на рассвете\" by "
     "Анна Лебедева\" at 0.560 s (now 1.552 s)"},
    {"expect event plcaed", "expected event plcaed, saw no plcaed event, did you mean 'placed'?"},
    // The nearest texts of the kind come first.
    {"expect event file \"embankment-gulls.mp3\"", "saw file \"written $DATA/Video/embankment-gulls.mp4\""},
    {"expect no event file \"Video/\"", "expected no event file \"Video/\", saw file \"written $DATA/Video/"},
    {"expect widget {artist} text \"Пётр\"", "saw widget \"Canvas/Bottom Panel/Artist Title/Artist Name\" "
                                             "text \"Анна Лебедева\" alpha 1.00 at 40 422"},
    {"expect widget {artist} alpha 0.5", "alpha 0.50, saw widget"},
    {"expect widget \"Canvas/Bottom Panel/Artist Title/Artist Nme\"",
     "on the screen, did you mean 'Canvas/Bottom Panel/Artist Title/Artist Name'?"},
    {"expect no widget {artist}", "expected no widget"},
    {"expect setting not_first_launch = 0",
     "expected setting not_first_launch = 0, saw not_first_launch = 1"},
    {"expect no setting not_first_launch", "expected no setting not_first_launch, saw not_first_launch = 1"},
    {"expect file Video/embankment-dawn.mp5",
     "saw no file $DATA/Video/embankment-dawn.mp5, did you mean 'Video/embankment-dawn.mp4'?"},
};

std::string WithArtist(std::string line) {
    const auto at = line.find("{artist}");
    if (at != std::string::npos) line.replace(at, 8, kArtistName);
    return line;
}

TEST(ExpectationsTest, EachHoldsOrFailsNamingItsLineWhatWasExpectedAndWhatWasSeen) {
    std::string scenario = kSetUp;
    int failures = 0;
    for (const Case& test : kCases) {
        scenario += WithArtist(test.line) + "\n";
        failures += test.failure ? 1 : 0;
    }
    const std::string path = WriteScenario(scenario);
    const RunResult run = RunZelvane({path, "--json"});
    ASSERT_EQ(run.code, 1) << run.err;

    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const std::string line = path + ":" + std::to_string(kSetUpLines + 1 + static_cast<int>(i)) + ": ";
        SCOPED_TRACE(kCases[i].line);
        if (!kCases[i].failure) {
            EXPECT_THAT(run.err, ::testing::Not(HasSubstr(line))) << run.err;
            continue;
        }
        const auto at = run.err.find(line + "expected ");
        ASSERT_NE(at, std::string::npos) << run.err;
        EXPECT_THAT(run.err.substr(at, run.err.find('\n', at) - at), HasSubstr(kCases[i].failure));
    }
    // Each failure is an event of the timeline too, and the run went on to its end.
    const auto expects = Events(run.out, "expect");
    EXPECT_EQ(expects.size(), static_cast<std::size_t>(failures));
    EXPECT_THAT(expects.front(), HasSubstr("\"line\":" + std::to_string(kSetUpLines + 12)));
    EXPECT_THAT(run.out, HasSubstr("{\"summary\":"));
    EXPECT_THAT(run.err, HasSubstr("zelvane run: " + std::to_string(failures) + " of " +
                                   std::to_string(kCases.size()) + " expectations failed\n"));
}

TEST(ExpectationsTest, StrictFailsARunWhoseLogHasAWarning) {
    // A page without content is a warning of the log.
    const std::string path =
        WriteScenario("start 1\nframes 2\ntrack added page-04-tower Tracking\nframes 2\n");
    const RunResult lenient = RunZelvane({path});
    EXPECT_EQ(lenient.code, 0) << lenient.err;
    const RunResult strict = RunZelvane({path, "--strict"});
    EXPECT_EQ(strict.code, 1);
    EXPECT_EQ(strict.err, "zelvane run: --strict: the log has 1 warning and 0 errors\n");
}

// A search through a long event text takes time in step with the text, never the stack.
TEST(ExpectationsTest, ARegularExpressionSearchesALongTextWithoutRunningAway) {
    const std::string name(50'000, 'p');
    const std::string path = WriteScenario("start 0\nsnapshot " + name +
                                           "\nexpect event snapshot /^p+$/\nexpect event snapshot /p.*q/\n");
    const RunResult run = RunZelvane({path, "-q"});
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, HasSubstr(path + ":4: expected event snapshot /p.*q/, saw snapshot \"ppp"));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr(path + ":3:")));
}

int LineOf(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line == text) return number;
    }
    return 0;
}

TEST(ExpectationsTest, TheFirstLaunchChecksItselfAndFailsOnABrokenPack) {
    const DemoPackCopy pack("broken-pack");
    pack.Replace("pictures.yaml", "headline: Набережная на рассвете", "headline: Набережная в полдень");
    const auto scenario = pack.root() / "scenarios/first-launch.scn";
    const RunResult run = RunZelvane({scenario.string(), "--content", pack.root().string()});
    EXPECT_EQ(run.code, 1);
    const int picture = LineOf(scenario, "expect event picture \"Набережная на рассвете\" within 1");
    ASSERT_GT(picture, 0);
    EXPECT_THAT(run.err,
                HasSubstr(scenario.string() + ":" + std::to_string(picture) +
                          ": expected event picture \"Набережная на рассвете\" within 1 s, saw picture "
                          "\"found \"Набережная в полдень\" by Анна Лебедева\" at 6.624 s"));
    EXPECT_THAT(
        run.err,
        HasSubstr("text \"Набережная на рассвете\" alpha 1.00, saw widget "
                  "\"Canvas/Bottom Panel/Picture Title/Picture Name\" text \"Набережная в полдень\""));
}

// The first line where two texts differ, or nothing when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string one, other;
    for (int number = 1;; ++number) {
        const bool more = static_cast<bool>(std::getline(left, one));
        const bool moreOther = static_cast<bool>(std::getline(right, other));
        if (!more && !moreOther) return {};
        if (more != moreOther || one != other)
            return "line " + std::to_string(number) + ":\n" + one + "\n" + other;
    }
}

// Two runs of every shipped scenario, each with its own fresh data folder and
// server port, print the same timeline but for the header naming those two.
TEST(ExpectationsTest, TwoRunsOfEveryShippedScenarioPrintTheSameTimeline) {
    int scenarios = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZELVANE_SOURCE_DIR) /
                                                                 "content/demo/scenarios")) {
        if (entry.path().extension() != ".scn") continue;
        ++scenarios;
        SCOPED_TRACE(entry.path().filename().string());
        // A later launch plays in the data folder a first launch left; it writes nothing there.
        std::vector<std::string> arguments = {entry.path().string(), "--no-color"};
        const auto data =
            std::filesystem::temp_directory_path() / ("zelvane-launched-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        if (entry.path().filename() == "later-launch.scn") {
            const std::string firstLaunch = (entry.path().parent_path() / "first-launch.scn").string();
            ASSERT_EQ(RunZelvane({firstLaunch, "-q", "--data-dir", data.string()}).code, 0);
            arguments.insert(arguments.end(), {"--data-dir", data.string()});
        }
        std::vector<std::string> timelines;
        // From one line of this test, so the stack trace a scenario's failing routine prints is the same.
        for (int run = 0; run < 2; ++run) {
            const RunResult result = RunZelvane(arguments);
            ASSERT_EQ(result.code, 0) << result.err;
            const auto header = result.out.find('\n');
            EXPECT_THAT(
                result.out.substr(0, header),
                ::testing::MatchesRegex(R"(run: \$DATA = /\S+, \$SERVER = http://127\.0\.0\.1:[0-9]+)"));
            timelines.push_back(result.out.substr(header + 1));
        }
        std::filesystem::remove_all(data);
        EXPECT_EQ(FirstDifference(timelines[0], timelines[1]), "");
        EXPECT_THAT(timelines[0], ::testing::Not(HasSubstr("/zelvane-data-")));
        EXPECT_THAT(timelines[0], ::testing::Not(HasSubstr("127.0.0.1")));
    }
    EXPECT_GE(scenarios, 4);
}

} // namespace
