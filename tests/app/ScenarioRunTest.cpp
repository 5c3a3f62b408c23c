/*
 * Runs whole scenarios through RunScenarioFile and checks what a caller gets back: status, fault,
 * message and summary, and the events a listener hears on the way. The first test takes the
 * printed timeline of `zelvane run --json` as its measure and expects the listener to hear the
 * same events in the same order. The others end a run early, through a fault before it begins, a
 * fault midway or an interruption, and check how that is reported.
 */
#include "app/scenario/ScenarioRun.h"

#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"

using namespace Zelvane::App;
using namespace RunSupport;
using ::testing::HasSubstr;

namespace {

const std::string kLegacy = std::string(ZELVANE_SOURCE_DIR) + "/content/demo/scenarios/legacy.scn";

// Turns each event into its JSON line as it arrives, so what was heard can be compared with
// printed output as text.
struct JsonLines : TimelineListener {
    std::vector<std::string> lines;
    void OnEvent(const TimelineEvent& event) override { lines.push_back(JsonLine(event)); }
};

// Names a folder under the temporary folder and removes it before and after use. It does not
// create it, so a run starts with no data folder at all.
class FreshFolder {
public:
    explicit FreshFolder(const std::string& label)
        : _path(std::filesystem::temp_directory_path() /
                ("zelvane-" + label + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
    }
    ~FreshFolder() { std::filesystem::remove_all(_path); }
    std::string path() const { return _path.string(); }
    void Empty() const { std::filesystem::remove_all(_path); }

private:
    std::filesystem::path _path;
};

TEST(ScenarioRunTest, TheListenerHearsTheEventsThatRunJsonPrintsWithTheSameCounts) {
    const FreshFolder data("scenario-run");
    const RunResult printed = RunZelvane({kLegacy, "--json", "--data-dir", data.path()});
    ASSERT_EQ(printed.code, 0) << printed.err;
    // The second run must start as the first did. Anything the first left in the data folder could
    // change which events the second one has.
    data.Empty();

    ScenarioRunOptions options;
    options.app.dataFolder = data.path();
    JsonLines heard;
    const ScenarioRunResult result = RunScenarioFile(kLegacy, options, &heard);
    ASSERT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(result.fault, ScenarioFault::None);

    std::vector<std::string> expected;
    std::string summary;
    std::istringstream lines(printed.out);
    // Sorts the printed lines: the header is skipped, the summary goes into its own string and the
    // rest are appended to the list. The conditional yields the string itself, so the line is
    // assigned to whichever was chosen.
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("{\"run\"")) // the header naming what the placeholders stand for
            (line.starts_with("{\"summary\"") ? summary : expected.emplace_back()) = line;
    // Keeps the comparison below from passing on two empty or nearly empty lists.
    ASSERT_GT(expected.size(), 100u);
    // A listener hears the real values; the printed timeline names them by placeholders.
    std::vector<std::string> got;
    // Puts the placeholders back in before comparing. In a replacement text $$ stands for one
    // dollar sign, so the results are $SERVER and $DATA.
    for (const std::string& line : heard.lines)
        got.push_back(std::regex_replace(
            std::regex_replace(line, std::regex("http://127\\.0\\.0\\.1:[0-9]+"), "$$SERVER"),
            std::regex(data.path()), "$$DATA"));
    EXPECT_EQ(got, expected);

    const TimelineSummary& counts = result.summary;
    // Rebuilds the summary line from the returned counts in the printed format, so a time of 12.5
    // becomes 12.500, and one comparison covers all nine values.
    char line[256];
    std::snprintf(
        line, sizeof line,
        "{\"summary\":{\"frames\":%ld,\"t\":%.3f,\"pictures\":%d,\"placed\":%d,\"requests\":%d,\"files\":%d,"
        "\"urls\":%d,\"warnings\":%d,\"errors\":%d}}",
        counts.frames, counts.time, counts.pictures, counts.placed, counts.requests, counts.files,
        counts.urls, counts.warnings, counts.errors);
    EXPECT_EQ(line, summary);
    EXPECT_GT(counts.urls, 0);
}

struct FaultCase {
    const char* label;
    // Lets GoogleTest print a case by its label.
    friend std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.label; }
    std::string scenario; // a file's text, or a path when it starts with '/'
    std::optional<std::string> content;
    std::optional<std::string> videoUrl;
    int status;
    ScenarioFault fault;
    std::string message;
};

struct ScenarioRunFaults : ::testing::TestWithParam<FaultCase> {};

TEST_P(ScenarioRunFaults, ComeBackAsAStatusAFaultAndAMessageNamingWhere) {
    const FaultCase& c = GetParam();
    // The path of a written scenario contains the process id, so the table holds just the stable
    // part of a message, such as \".scn:2: \", and the check looks for it as a substring.
    const std::string path = c.scenario.starts_with("/") ? c.scenario : WriteScenario(c.scenario);
    ScenarioRunOptions options;
    options.content = c.content;
    options.app.videoUrl = c.videoUrl;
    std::ostringstream printed;
    options.timeline = &printed;
    JsonLines heard;
    const ScenarioRunResult result = RunScenarioFile(path, options, &heard);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_THAT(result.message, HasSubstr(c.message));
    // None of these runs gets as far as its summary, so the word must not appear in the printed
    // timeline.
    EXPECT_EQ(printed.str().find("summary"), std::string::npos) << printed.str();
}

// Status 1 goes with the content fault, 2 with scenario and setting faults. The function at the
// end builds the test names from the labels, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioRunFaults,
    ::testing::Values(
        FaultCase{"MissingScenario",
                  "/nonexistent/x.scn",
                  {},
                  {},
                  2,
                  ScenarioFault::Scenario,
                  "/nonexistent/x.scn: cannot be read (No such file or directory)"},
        FaultCase{"BadLine", "start\nwait soon\n", {}, {}, 2, ScenarioFault::Scenario, ".scn:2: "},
        FaultCase{"MissingPack",
                  "start\n",
                  "/nonexistent/pack",
                  {},
                  1,
                  ScenarioFault::Content,
                  "/nonexistent/pack"},
        FaultCase{
            "BadAddress", "start\n", {}, "ftp://example.com/videos", 2, ScenarioFault::Setting, "Bad url"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ScenarioRunTest, AFaultAtRunTimeStillCountsWhatTheRunDidUpToIt) {
    const std::string path = WriteScenario("start 1\nframes 3\ncall \"No Such Object\" CustomSlider.hide\n");
    const ScenarioRunResult result = RunScenarioFile(path, {}, nullptr);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.fault, ScenarioFault::Scenario);
    EXPECT_THAT(result.message, HasSubstr(".scn:3: "));
    EXPECT_EQ(result.summary.frames, 3);
}

} // namespace

namespace {

// A run asked to stop between frames (as a signal asks `zelvane run`): it stops where it is asked
// and says what stopped it, with the exit code a shell gives a program that signal ends.
TEST(ScenarioRunTest, AnInterruptionStopsTheRunBetweenTwoFrames) {
    ScenarioRunOptions options;
    int asked = 0;
    // The first 40 calls return 0, which lets the run go on; the 41st returns SIGTERM. That is
    // signal 15, and 128 + 15 gives the expected status 143.
    options.interruption = [&asked] { return ++asked > 40 ? SIGTERM : 0; };
    const ScenarioRunResult result = RunScenarioFile(kLegacy, options, nullptr);
    EXPECT_EQ(result.status, 143);
    EXPECT_EQ(result.fault, ScenarioFault::Interrupted);
    // Asked at least once a frame, so stopped within the first 40, at the frame it names.
    EXPECT_GT(result.summary.frames, 0);
    EXPECT_LE(result.summary.frames, 40);
    EXPECT_EQ(result.message, "SIGTERM: stopped after frame " + std::to_string(result.summary.frames));
}

} // namespace
