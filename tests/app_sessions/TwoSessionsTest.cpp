// Two runs of the app at once, each on its own thread with its own data folder
// and embedded services: each must come out exactly as it does alone.

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/content/ContentPackLoader.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/session/AppSession.h"
#include "app/timeline/Timeline.h"

using namespace Zelvane::App;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

// Settings written, the configuration fetched, a page found and its fragments fetched.
constexpr const char* kScenario = "start 1\n"
                                  "frames 2\n"
                                  "call Onboarding CustomSlider.hide\n"
                                  "wait 0.5\n"
                                  "track added page-01-embankment Tracking at 0 0 0.5 rot 0 0 0 1\n"
                                  "wait 1\n";

// Nothing listens there: every fetch from this store fails at once.
constexpr const char* kRefusingStore = "http://127.0.0.1:1/videos/";

struct Outcome {
    std::string timeline;
    std::vector<std::string> log;
    std::string services; // the address of the run's embedded services
    fs::path data;
    std::vector<std::string> files; // below `data`
};

Outcome RunScenario(const std::string& label, std::optional<std::string> videoStore) {
    Outcome outcome;
    outcome.data =
        fs::temp_directory_path() / ("zelvane-sessions-" + label + "-" + std::to_string(::getpid()));
    fs::remove_all(outcome.data);
    const auto pack = ContentPackLoader().Load(fs::path(ZELVANE_SOURCE_DIR) / "content/demo");
    std::ostringstream out;
    Timeline timeline(out, TimelineFormat::Text);
    AppOptions options;
    options.dataFolder = outcome.data.string();
    options.videoUrl = std::move(videoStore);
    {
        AppSession session(*pack, timeline, options);
        session.engine().log().lineWritten.Subscribe(
            [&](const Zelvane::Platform::LogEntry& entry) { outcome.log.push_back(entry.message); });
        outcome.services = session.services().ConfigServiceUrl();
        ScenarioParseState state;
        state.hasScene = [&session](int index) { return session.engine().HasScene(index); };
        ScenarioRunner::Run(ScenarioRunner::Parse(kScenario, label + ".scn", state), session);
    }
    outcome.timeline = out.str();
    for (const auto& entry : fs::recursive_directory_iterator(outcome.data))
        if (entry.is_regular_file())
            outcome.files.push_back(fs::relative(entry.path(), outcome.data).string());
    std::sort(outcome.files.begin(), outcome.files.end());
    fs::remove_all(outcome.data);
    return outcome;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The timeline and log with what is the run's own (its services' address, its data folder) named alike.
std::string Neutral(const Outcome& outcome) {
    std::string text = outcome.timeline;
    for (const std::string& line : outcome.log) text += "log: " + line + "\n";
    ReplaceAll(text, outcome.services, "SERVICES");
    ReplaceAll(text, outcome.data.string(), "DATA");
    return text;
}

TEST(TwoSessionsTest, RunAtOnceOnTwoThreadsEachSeesOnlyItsOwnRequestsFilesSettingsAndLog) {
    const Outcome aloneA = RunScenario("alone-a", std::nullopt);
    const Outcome aloneB = RunScenario("alone-b", kRefusingStore);

    Outcome a, b;
    std::thread first([&] { a = RunScenario("a", std::nullopt); });
    std::thread second([&] { b = RunScenario("b", kRefusingStore); });
    first.join();
    second.join();

    EXPECT_EQ(Neutral(a), Neutral(aloneA));
    EXPECT_EQ(Neutral(b), Neutral(aloneB));
    for (const auto& [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        EXPECT_THAT(Neutral(*self), Not(HasSubstr(other->services)));
        EXPECT_THAT(Neutral(*self), Not(HasSubstr(other->data.string())));
    }

    // What the settings made of each run: A fetched its fragments from its own
    // services ($SERVER: the run's own embedded server), B's store refused them; both
    // asked their own configuration service.
    EXPECT_THAT(a.timeline, HasSubstr("$SERVER = " + a.services + "\n"));
    EXPECT_THAT(b.timeline, HasSubstr("$SERVER = " + b.services + "\n"));
    EXPECT_THAT(a.timeline, HasSubstr("succeeded $SERVER/videos/embankment-dawn.mp4"));
    EXPECT_THAT(b.timeline,
                HasSubstr("connection error " + std::string(kRefusingStore) + "embankment-dawn.mp4"));
    EXPECT_THAT(b.timeline, HasSubstr("succeeded $SERVER/api/1.0/configurations/"));
    EXPECT_THAT(a.files, Contains("Video/embankment-dawn.mp4"));
    EXPECT_THAT(a.files, Contains("settings.txt"));
    EXPECT_THAT(b.files, Not(Contains("Video/embankment-dawn.mp4")));
    EXPECT_THAT(b.files, Contains("settings.txt"));
    EXPECT_THAT(a.log, Not(Contains(HasSubstr("No video found"))));
    EXPECT_THAT(b.log, Contains(HasSubstr("No video found with url: " + std::string(kRefusingStore))));
}

} // namespace
