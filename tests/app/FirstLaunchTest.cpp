// The whole app through `zelvane demo` / `zelvane run`, with the embedded
// services: assertions on the timeline's facts, not on its formatting.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cli/DemoCommand.h"
#include "app/cli/RunCommand.h"

using namespace Zelvane::App;
using ::testing::HasSubstr;

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;

    std::vector<std::string> Events(const std::string& event, const std::string& containing = "") const {
        std::vector<std::string> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos &&
                line.find(containing) != std::string::npos)
                found.push_back(line);
        return found;
    }
};

Outcome Demo(std::vector<std::string> options = {}) {
    options.emplace_back("--json");
    std::ostringstream out, err;
    const int code = DemoCommand(options, out, err);
    return {code, out.str(), err.str()};
}

// The first launch up to the onboarding, with the services as `before` leaves them.
Outcome StartUp(const std::string& before) {
    const auto path =
        std::filesystem::temp_directory_path() / ("zelvane-startup-" + std::to_string(::getpid()) + ".scn");
    std::ofstream(path) << before << "start\nwait 4.5\n";
    std::ostringstream out, err;
    const int code = RunCommand({path.string(), "--json"}, out, err);
    std::filesystem::remove(path);
    return {code, out.str(), err.str()};
}

TEST(FirstLaunchTest, TheDemoRunsTheWholeStartUpRoadAndARecognition) {
    const Outcome run = Demo();
    ASSERT_EQ(run.code, 0) << run.err;
    // Loading, then the hand-over to the main scene with halved buffers and the screen kept awake.
    EXPECT_EQ(run.Events("scene", "\"scene\":\"Loading\"").size(), 1u);
    EXPECT_EQ(run.Events("info", "Pro :").size(), 1u);
    EXPECT_EQ(run.Events("scene", "\"scene\":\"Main\"").size(), 1u);
    EXPECT_FALSE(run.Events("screen", "\"setting\":\"renderBuffers\"").empty());
    EXPECT_FALSE(run.Events("screen", "\"setting\":\"sleepTimeout\"").empty());
    // The configuration drops the links page; closing the onboarding writes the setting.
    EXPECT_EQ(run.Events("http", "/api/1.0/configurations/").size(), 2u); // sent, succeeded
    const auto shown = run.Events("pager", "\"state\":\"shown\"");
    ASSERT_FALSE(shown.empty());
    EXPECT_THAT(shown.back(), HasSubstr("\"pages\":\"Page Welcome, Page Panel, Page Start\""));
    EXPECT_EQ(run.Events("pager", "\"state\":\"closed\"").size(), 1u);
    EXPECT_EQ(run.Events("setting", "\"key\":\"not_first_launch\",\"value\":1").size(), 1u);
    // Then the recognition: panel, fragments, the link, orientation, lost and found again.
    EXPECT_EQ(run.Events("picture").size(), 2u);
    EXPECT_FALSE(run.Events("reached", "Bottom Panel anchoredPosition.y to 102").empty());
    EXPECT_EQ(run.Events("file", "/Video/").size(), 3u);
    EXPECT_FALSE(run.Events("tween", "_DissolveAmount1 to 0").empty());
    EXPECT_EQ(run.Events("url", "https://example.com/calendar/embankment").size(), 1u);
    EXPECT_EQ(run.Events("device").size(), 2u);
    EXPECT_EQ(run.Events("removed").size(), 1u);
    EXPECT_EQ(run.Events("placed").size(), 2u);
    // The sound player and the full-screen film.
    EXPECT_EQ(run.Events("info", "AudioPlay").size(), 1u);
    EXPECT_EQ(run.Events("media", "audio started").size(), 1u);
    EXPECT_EQ(run.Events("media", "audio stopped").size(), 1u);
    EXPECT_EQ(run.Events("file", "calendar.mp4").size(), 1u);
    EXPECT_EQ(run.Events("media", "full-screen movie played").size(), 1u);
    EXPECT_TRUE(run.Events("warning").empty());
    EXPECT_TRUE(run.Events("exception").empty());
}

// `zelvane demo` twice with one data folder: the second launch is a later one, as a
// phone's second start of the app is.
TEST(FirstLaunchTest, ASecondDemoInTheSameDataFolderOpensWithoutTheOnboardingAndDownloadsNothing) {
    const auto data =
        std::filesystem::temp_directory_path() / ("zelvane-demo-twice-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const Outcome first = Demo({"--data-dir", data.string()});
    const Outcome second = Demo({"--data-dir", data.string()});
    std::filesystem::remove_all(data);

    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_FALSE(first.Events("pager", "\"state\":\"shown\"").empty());
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.Events("scene", "\"scene\":\"Main\"").size(), 1u);
    EXPECT_TRUE(second.Events("pager").empty()) << second.out;
    // Not even the configuration is asked for: only the onboarding needs it.
    EXPECT_TRUE(second.Events("http").empty()) << second.out;
    EXPECT_TRUE(second.Events("file").empty()) << second.out;
    // The page is recognised, its fragments and the film play from the cache.
    EXPECT_EQ(second.Events("picture").size(), 1u);
    EXPECT_FALSE(second.Events("media", "player started").empty());
    EXPECT_EQ(second.Events("media", "full-screen movie played").size(), 1u);
}

TEST(FirstLaunchTest, WithTheConfigurationServiceOfflineTheLinksPageStays) {
    const Outcome run = StartUp("offline\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_FALSE(run.Events("info", "Unknown error: ").empty());
    const auto shown = run.Events("pager", "\"state\":\"shown\"");
    ASSERT_FALSE(shown.empty());
    EXPECT_THAT(shown.back(), HasSubstr("Page Links"));
}

// The configuration's 700 ms are weighed against the delay the scenario gave the services,
// not against how long a loaded machine took: a millisecond either side decides, on any machine.
TEST(FirstLaunchTest, TheConfigurationsTimeLimitWeighsTheScriptedDelayNotTheMachinesSpeed) {
    struct Case {
        const char* slow;
        bool answered;
    };
    for (const Case c : {Case{"0.699", true}, Case{"0.701", false}, Case{"1.5", false}}) {
        SCOPED_TRACE(c.slow);
        const Outcome run = StartUp(std::string("slow ") + c.slow + "\n");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.Events("info", "Timeout!").size(), c.answered ? 0u : 1u);
        const auto shown = run.Events("pager", "\"state\":\"shown\"");
        ASSERT_FALSE(shown.empty());
        // Answered, the configuration switches the links page off; else it stays.
        EXPECT_EQ(shown.back().find("Page Links") == std::string::npos, c.answered) << shown.back();
    }
}

} // namespace
