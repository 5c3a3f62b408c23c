/*
 * Runs the `zelvane run` command inside the test's own process and checks its exit code, its error
 * text and the timeline it prints. A test picks a demo scenario or writes a short one, hands it to
 * RunZelvane, then narrows the JSON output with Events and Containing and compares the lines left
 * by count, text or time. Both filters keep the timeline's order, so an index such as [0] means
 * the earliest match. The tests hold exit code 2 for faults in the arguments or the scenario, and
 * 1 for a content pack or data folder that cannot be used. Where a run should succeed, its code is
 * asserted first, so a failed run shows its error text and not a list of missing events.
 */
#include "app/cli/RunCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"
#include "platform/core/Engine.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TemporaryFolder.h"

using namespace Zelvane::App;
using namespace RunSupport;
using ::testing::HasSubstr;

namespace {

// The scaled time of a JSON timeline line.
double time(const std::string& line) { return std::stod(line.substr(line.find("\"t\":") + 4)); }

TEST(RunCommandTest, TheDemoScenarioPlacesFollowsRemovesAndPlacesAgain) {
    const std::string demo = std::string(ZELVANE_SOURCE_DIR) + "/content/demo/scenarios/demo.scn";
    const RunResult result = RunZelvane({demo, "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto placed = Events(result.out, "placed");
    // An ASSERT, because placed[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_THAT(placed[0], HasSubstr("TrackableImageRoot_page-01-embankment"));
    EXPECT_EQ(Events(result.out, "picture").size(), 2u);
    EXPECT_EQ(Events(result.out, "removed").size(), 2u);
    const auto moved = Events(result.out, "moved");
    ASSERT_FALSE(moved.empty());
    // The turned page moves the content but leaves its rotation as placed.
    EXPECT_THAT(moved.back(), HasSubstr("\"rotation\":[0.000000,0.000000,0.000000,1.000000]"));
    // The information panel: filled, raised to 102, expanded, picture page, link, landscape hide.
    EXPECT_FALSE(
        Containing(Events(result.out, "text"), "\"label\":\"Artist Name\",\"text\":\"Анна Лебедева\"")
            .empty());
    const auto reached = Events(result.out, "reached");
    // Counts the finished tweens whose line contains a text. Raising the panel to 102 may be
    // reported more than once, while the three counts below it must be exactly 1.
    const auto reachedWith = [&](const std::string& what) {
        return std::count_if(reached.begin(), reached.end(),
                             [&](const std::string& line) { return line.find(what) != std::string::npos; });
    };
    EXPECT_GE(reachedWith("Bottom Panel anchoredPosition.y to 102"), 1);
    EXPECT_EQ(reachedWith("Bottom Panel sizeDelta to (0.000, 1400.000)"), 1);
    EXPECT_EQ(reachedWith("Picture Page anchoredPosition.x to 0"), 1);
    EXPECT_EQ(reachedWith("Bottom Panel anchoredPosition.y to -416"), 1);
    // The image target's tap opened it; the failing routine's report is in the log.
    const auto errors = Events(result.out, "error");
    // Exactly one error: the routine that fails on purpose. Any other error the demo run reports
    // breaks this count, even if the expected one is there too.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("ROUTINE▶</color></b>Exception thrown inside routine"));
    EXPECT_THAT(errors[0], HasSubstr("STACK TRACE"));
    EXPECT_THAT(errors[0], HasSubstr("FailingDemoRoutine::Body()"));
    const auto urls = Events(result.out, "url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_THAT(urls[0], HasSubstr("https://example.com/calendar/embankment"));

    // The count covers the whole run, so a new warning from the demo pack or its scenario fails
    // here as well.
    const auto warnings = Events(result.out, "warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("Нет контента для метки 'page-04-tower'"));
}

TEST(RunCommandTest, FragmentsAreDownloadedOnceRotatedWithADissolveAndTakenFromTheCacheNextTime) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's cache.
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("zelvane-data-" + std::to_string(::getpid()));
    // Cleared at the start as well as at the end: a failed ASSERT returns before the last line,
    // and videos left in the folder would make the first run find a filled cache and download
    // nothing.
    std::filesystem::remove_all(dataDir);
    const std::string demo = std::string(ZELVANE_SOURCE_DIR) + "/content/demo/scenarios/demo.scn";

    const RunResult first = RunZelvane({demo, "--json", "--data-dir", dataDir.string()});
    ASSERT_EQ(first.code, 0) << first.err;
    // The filters are nested: http events, then those about /videos/, then those that succeeded.
    // One request has several states, so without the last filter the count would not be the number
    // of downloads.
    EXPECT_EQ(Containing(Containing(Events(first.out, "http"), "/videos/"), "\"state\":\"succeeded\"").size(),
              3u);
    const auto written = Containing(Events(first.out, "file"), "/Video/");
    ASSERT_EQ(written.size(), 3u);
    EXPECT_THAT(written[0], HasSubstr("/Video/embankment-dawn.mp4"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Video" / "embankment-boats.mp4"));
    const auto started = Containing(Events(first.out, "media"), "player started");
    ASSERT_GE(started.size(), 4u);
    // The first fragment plays, dissolving in, as soon as its file is in the cache...
    EXPECT_THAT(started[0], HasSubstr("Surface A\",\"detail\":\"$DATA/Video/embankment-dawn.mp4"));
    // Start and file are compared by their times on the timeline: with the file written at t =
    // 3.0, the player must start between 3.0 and 3.2.
    EXPECT_GE(time(started[0]), time(written[0]));
    EXPECT_LE(time(started[0]) - time(written[0]), 0.2);
    const auto dissolving =
        Containing(Events(first.out, "tween"), "Surface A _DissolveAmount1 to 0 over 2 s after 1 s");
    ASSERT_FALSE(dissolving.empty());
    // Both times are parsed from printed text, so equal digits give equal doubles. The tween is
    // reported when the player starts, and its one second of delay is part of its text.
    EXPECT_DOUBLE_EQ(time(dissolving[0]), time(started[0]));
    // ...then every 8 seconds the next one starts in front and dissolves in after a second, while the one
    // before restarts behind it a second later.
    const auto next = std::find_if(started.begin(), started.end(), [](const std::string& line) {
        return line.find("Surface B") != std::string::npos;
    });
    // Checked before the iterator is read, and again for the one after it, since reading the end
    // iterator is undefined.
    ASSERT_NE(next, started.end());
    EXPECT_NEAR(time(*next) - time(started[0]), 8.0, 0.05);
    ASSERT_NE(next + 1, started.end());
    EXPECT_NEAR(time(*(next + 1)) - time(*next), 1.0, 0.02);
    EXPECT_THAT(*(next + 1), HasSubstr("Surface A"));
    EXPECT_FALSE(
        Containing(Events(first.out, "tween"), "Surface B _DissolveAmount1 to 0 over 2 s after 1 s").empty());

    // The same folder again, with the first run finished, so its three videos are what this run
    // finds there.
    const RunResult second = RunZelvane({demo, "--json", "--data-dir", dataDir.string()});
    ASSERT_EQ(second.code, 0) << second.err;
    // The fragments come from the cache: nothing is downloaded.
    EXPECT_TRUE(Containing(Events(second.out, "http"), "/videos/").empty());
    EXPECT_TRUE(Containing(Events(second.out, "file"), "/Video/").empty());
    // Cached already, a fragment plays the moment the page is placed, once: the glue has nothing to add.
    const auto startedAgain = Containing(Events(second.out, "media"), "player started");
    ASSERT_FALSE(startedAgain.empty());
    // at(0) throws if nothing was placed, which fails the test instead of reading past the end of
    // the list.
    const double placedAgain = time(Events(second.out, "placed").at(0));
    // Counts the starts less than a second after the placing. An earlier start gives a negative
    // difference and is counted too, so a player that starts before its page is placed also breaks
    // the count.
    EXPECT_EQ(std::count_if(startedAgain.begin(), startedAgain.end(),
                            [&](const std::string& line) { return time(line) - placedAgain < 1; }),
              1);
    std::filesystem::remove_all(dataDir);
}

// `--data-dir ~` must be safe: a home folder's files stay, whatever they are named; only
// what a killed run of the app left in the folders the app writes goes, and the timeline says so.
TEST(RunCommandTest, ADataFolderHoldingTheUsersFilesKeepsThemAndLosesOnlyTheAppsLeftovers) {
    const Zelvane::Platform::TemporaryFolder home;
    const std::filesystem::path data = home.path();
    std::filesystem::create_directories(data / "Documents/deep/er");
    std::filesystem::create_directories(data / "Video");
    // Names chosen to come close to the app's own partial files: hidden, some with six
    // random-looking characters at the end, one of them in the Video folder itself. What they lack
    // is the .zelvane-partial ending.
    const std::vector<std::string> users = {".bashrc.backup", "Documents/deep/er/.thesis.draft2",
                                            ".notes.txt.Xy12Zq", "Video/.holiday.mp4.Ab3De5"};
    // Each stream is a temporary, closed at the end of its statement, so the files are complete on
    // disk before the run starts.
    for (const std::string& file : users) std::ofstream(data / file) << "the user's";
    // This one has the whole pattern: a leading dot, the video's name, six characters and the
    // .zelvane-partial ending, in a folder the app writes to.
    const std::string leftover = (data / "Video/.embankment-dawn.mp4.Q1w2E3.zelvane-partial").string();
    std::ofstream(leftover) << "half a fragment";

    const std::string demo = std::string(ZELVANE_SOURCE_DIR) + "/content/demo/scenarios/demo.scn";
    const RunResult run = RunZelvane({demo, "--json", "--data-dir", data.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const std::string& file : users) EXPECT_TRUE(std::filesystem::exists(data / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(leftover));
    // The two literals join into one message. The path is expected with $DATA in place of the real
    // folder, and the removal must be reported once.
    EXPECT_EQ(Containing(Events(run.out, "info"),
                         "Removed '$DATA/Video/.embankment-dawn.mp4.Q1w2E3.zelvane-partial', "
                         "a partial file an earlier run left")
                  .size(),
              1u);
}

TEST(RunCommandTest, ASecondRunOnADataFolderInUseSaysSoInOneLineAndExitsWith1) {
    const Zelvane::Platform::TemporaryFolder data;
    // This engine plays the other run and holds the data folder until the end of the test. It is
    // declared after the folder, so it is destroyed first and lets go before the folder is
    // removed.
    Zelvane::Platform::Engine running;
    running.GetService<Zelvane::Platform::Storage>().setDataFolder(data.path());
    const RunResult second = RunZelvane({WriteScenario("start 1\nframes 2\n"), "--data-dir", data.path()});
    EXPECT_EQ(second.code, 1);
    // The whole error text is compared, which proves the single line. The empty output below shows
    // that the refusal comes before even the timeline's header.
    EXPECT_EQ(second.err, "zelvane run: The data folder '" + data.path() + "' is in use by another run\n");
    EXPECT_EQ(second.out, "");
}

TEST(RunCommandTest, OfflineDuringCachingLogsTheFailureAndTheAppGoesOn) {
    // The page is found while offline, so its downloads fail. After `online` it drops to Limited
    // and returns to Tracking, which makes the app find the picture a second time and try again.
    const std::string scenario =
        WriteScenario("start 1\nframes 2\noffline\ntrack added page-02-bridge Tracking\n"
                      "frames 4\nonline\ntrack updated page-02-bridge Limited\nframes 2\n"
                      "track updated page-02-bridge Tracking\nframes 4\n");
    const RunResult result = RunZelvane({scenario, "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto exceptions = Events(result.out, "exception");
    EXPECT_FALSE(Containing(exceptions, "HttpRequestException").empty());
    EXPECT_FALSE(Containing(exceptions, "No video found with url: ").empty());
    // Back online, the picture found again downloads its two fragments; the too-short one is refused.
    EXPECT_EQ(Events(result.out, "file").size(), 2u);
    EXPECT_TRUE(Containing(Events(result.out, "file"), "bridge-rain").empty());
    // The page becomes tracked twice, once offline and once online, and the two placings show that
    // failed downloads do not keep the content from being placed.
    EXPECT_EQ(Events(result.out, "placed").size(), 2u);
}

TEST(RunCommandTest, TheLegacySceneSwitchesLanguageOpensAPanelALinkAndTypesAPoem) {
    const std::string legacy = std::string(ZELVANE_SOURCE_DIR) + "/content/demo/scenarios/legacy.scn";
    const RunResult result = RunZelvane({legacy, "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto texts = Events(result.out, "text");
    // An English phone starts in Russian, then the switch writes English.
    EXPECT_FALSE(Containing(Events(result.out, "info"), "This system is in English. ").empty());
    // The closing quote is part of the pattern, so these match a label's complete text and not a
    // longer one that begins the same way.
    EXPECT_FALSE(Containing(texts, "\"text\":\"Сканер\"").empty());
    EXPECT_FALSE(Containing(texts, "\"text\":\"Scanner\"").empty());
    EXPECT_FALSE(Containing(texts, "\"label\":\"Author Headline\",\"text\":\"Author:\"").empty());
    EXPECT_EQ(Events(result.out, "url").size(), 1u);
    // The poem grows one letter a step: its first letters appear in turn.
    const auto poem = Containing(texts, "\"label\":\"Poem3\"");
    // With the closing quote included, the one-letter text cannot be matched by the two-letter
    // line that follows it, so both steps must really have been written.
    EXPECT_FALSE(Containing(poem, "\"text\":\"К\"").empty());
    EXPECT_FALSE(Containing(poem, "\"text\":\"Кр\"").empty());
    // A poem written in one go would give a single text event; more than 20 means it grew step by
    // step.
    EXPECT_GT(poem.size(), 20u);
}

// The image target's surface lies over x 360-720, y 1140-1380: the panel takes the
// taps where it covers it, the surface where nothing of the panel does.
struct PanelTap {
    const char* label;
    // Must be empty or end in a newline, because the tap is appended directly behind it. The tap
    // itself carries no newline; the test adds one.
    const char* before; // scenario lines after the picture is found
    const char* tap;
    const char* expected; // a line that the tap, and only the tap, brings
};

// GoogleTest finds this overload by the argument's type and prints the label in its reports;
// without it a case would be shown as raw bytes.
void PrintTo(const PanelTap& tap, std::ostream* out) { *out << tap.label; }

class TapsOverTheImageTarget : public ::testing::TestWithParam<PanelTap> {};

// Runs each case twice, without and with its tap. The expected text must be absent from the first
// output and present in the second, so an event caused by the steps before the tap cannot pass for
// the tap's own.
TEST_P(TapsOverTheImageTarget, GoToThePanelWhereItCoversTheSurface) {
    // A copy, because the test edits a file of the pack and the other tests read the original.
    DemoPackCopy pack("taps");
    // A link as long as the description's first line.
    pack.Replace("pictures.yaml", "Первые лучи солнца ложатся на окна домов у воды.",
                 "<link=\"https://example.com/first-line\">Первые лучи солнца ложатся на окна домов у воды, "
                 "на набережную</link>");
    const std::string prologue = "start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 0.5\n"
                                 "track added page-01-embankment Tracking at 0 0 0.5\nwait 1\n";
    // WriteScenario uses one path per process, so the call for the second run overwrites this
    // file. The run without the tap must therefore finish before the other scenario is written.
    const std::string scenario = WriteScenario(prologue + GetParam().before + "wait 1\n");
    const RunResult without = RunZelvane({scenario, "--json", "--content", pack.root().string()});
    ASSERT_EQ(without.code, 0) << without.err;
    const RunResult with =
        RunZelvane({WriteScenario(prologue + GetParam().before + GetParam().tap + "\nwait 1\n"), "--json",
                    "--content", pack.root().string()});
    ASSERT_EQ(with.code, 0) << with.err;
    EXPECT_THAT(without.out, ::testing::Not(HasSubstr(GetParam().expected)));
    EXPECT_THAT(with.out, HasSubstr(GetParam().expected));
}

// All three taps fall inside the surface's rectangle, for example 450 1360 with x in 360-720 and y
// in 1140-1380. The first two cases open the panel beforehand, so the panel must take the tap. The
// last leaves it collapsed, so the same area belongs to the surface, whose tap expands the panel
// to a height of 1400.
INSTANTIATE_TEST_SUITE_P(
    Table, TapsOverTheImageTarget,
    ::testing::Values(PanelTap{"ArtistTab",
                               "press \"Canvas/Bottom Panel/Main Button\"\nwait 1\n"
                               "call \"Information Panel\" UITweener.ShowPictureInfo\nwait 1\n",
                               "tap 450 1360", "Artist Page anchoredPosition.x to 0 over"},
                      PanelTap{"LinkInTheMiddleOfTheFirstLine",
                               "press \"Canvas/Bottom Panel/Main Button\"\nwait 1\n"
                               "call \"Information Panel\" UITweener.ShowPictureInfo\nwait 1\n",
                               "tap 540 1150", "\"url\":\"https://example.com/first-line\""},
                      PanelTap{"SurfaceAboveTheCollapsedPanel", "", "tap 540 1300",
                               "sizeDelta to (0.000, 1400.000)"}));

TEST(RunCommandTest, RelativeFoldersAreTakenFromTheWorkingFolderOnce) {
    const auto work =
        std::filesystem::temp_directory_path() / ("zelvane-relative-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    // The link lets the pack be named by a plain relative path. The remove_all further down
    // deletes the link and does not follow it, so the real demo pack stays.
    std::filesystem::create_directory_symlink(std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo",
                                              work / "demo");
    const auto previous = std::filesystem::current_path();
    // The working folder belongs to the whole process, so both runs are done and the old folder is
    // restored before anything is checked. An ASSERT between the two changes could return early
    // and leave later tests in a deleted folder.
    std::filesystem::current_path(work);
    const RunResult legacy = RunZelvane({"demo/scenarios/legacy.scn", "--json", "--content", "demo"});
    const RunResult film = RunZelvane({WriteScenario("start 1\nframes 2\ncall Onboarding CustomSlider.hide\n"
                                                     "press \"Controls Canvas/Watch Film\"\nwait 1\n"),
                                       "--json", "--data-dir", "dd2"});
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(work);

    ASSERT_EQ(legacy.code, 0) << legacy.err;
    // The menu's pictures come from the pack's assets folder, joined once.
    EXPECT_THAT(Events(legacy.out, "info"), ::testing::Not(::testing::Contains(HasSubstr("Cannot read"))));
    // The data folder was given as `dd2`, so the header must name the work folder joined with it
    // once, as an absolute path.
    ASSERT_EQ(film.code, 0) << film.err;
    // Printed as $DATA, whose real value, absolute, the header names.
    EXPECT_THAT(film.out, ::testing::StartsWith("{\"run\":{\"$DATA\":\"" + (work / "dd2").string() + "\""));
    EXPECT_EQ(Containing(Events(film.out, "media"), "file://$DATA/calendar.mp4").size(), 1u) << film.out;
}

TEST(RunCommandTest, ABadLineStopsBeforeTheFirstFrameWithExitCode2) {
    const std::string scenario = WriteScenario("start 1\nframes 3\nfly away\n");
    const RunResult result = RunZelvane({scenario});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, scenario + ":3: unknown command 'fly'\n");
    EXPECT_EQ(result.out, "");
}

TEST(RunCommandTest, ANameMissingAtRunTimeStopsTheRunAtItsLine) {
    // The line is well formed, so parsing accepts it. Whether the button exists is known once the
    // scene is running, so the fault comes from the runner, with the same exit code and file:line
    // form as a bad line.
    const std::string scenario = WriteScenario("start 1\nframes 1\npress \"No Such Button\"\nframes 100\n");
    const RunResult result = RunZelvane({scenario});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, scenario + ":3: press: no object named 'No Such Button'\n");
}

TEST(RunCommandTest, ABadContentPackExitsWith1AndNamesTheFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zelvane-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The folder exists but is empty, so the fault is the missing pack.yaml and not a missing
    // folder.
    const RunResult result = RunZelvane({WriteScenario("start 1\n"), "--content", folder.string()});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(result.code, 1);
    EXPECT_THAT(result.err, HasSubstr("pack.yaml: is missing from the content pack"));
}

TEST(RunCommandTest, UsageFaultsAndHelp) {
    EXPECT_EQ(RunZelvane({}).code, 2);
    EXPECT_EQ(RunZelvane({"a.scn", "--colour"}).code, 2);
    const RunResult help = RunZelvane({"--help"});
    // Asking for help is no fault: it exits with 0 and its text goes to the output, not to the
    // error stream.
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: zelvane run [SCENARIO] [options]"));
    const RunResult missing = RunZelvane({"/nonexistent/x.scn"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, "/nonexistent/x.scn: cannot be read (No such file or directory)\n");
    // A folder exists, so the system's text for a missing file would not fit; the command has its
    // own wording for it.
    const std::string folder = std::filesystem::temp_directory_path().string();
    const RunResult notAFile = RunZelvane({folder});
    EXPECT_EQ(notAFile.code, 2);
    EXPECT_EQ(notAFile.err, folder + ": cannot be read (it is a folder)\n");
    EXPECT_EQ(notAFile.out, "");
}

// An address the HTTP layer cannot fetch from fails before the first frame, as a
// bad configuration address does, instead of as one failed download after another.
TEST(RunCommandTest, AVideoStoreAddressThatIsNoHttpUrlIsRefusedUpFront) {
    const std::string demo = std::string(ZELVANE_SOURCE_DIR) + "/content/demo/scenarios/demo.scn";
    // The list covers an address without a scheme, two schemes other than http, an http address
    // without a host and one with a single slash.
    for (const std::string url :
         {"notaurl", "ftp://media.example/calendar/", "file:///etc/", "http://", "https:/x"}) {
        // Names the address in each failure message, since the checks in the loop share the same
        // lines.
        SCOPED_TRACE(url);
        const RunResult result = RunZelvane({demo, "--video-url", url});
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err, "zelvane run: Bad url: " + url + " (see 'zelvane run --help')\n");
        EXPECT_EQ(result.out, "");
    }
    // The configuration address goes through the same check and gives the same message.
    const RunResult config = RunZelvane({demo, "--config-url", "notaurl"});
    EXPECT_EQ(config.code, 2);
    EXPECT_EQ(config.err, "zelvane run: Bad url: notaurl (see 'zelvane run --help')\n");
}

TEST(RunCommandTest, QuietPrintsOnlyWarningsErrorsAndTheSummary) {
    // The demo pack has no content for page-04-tower, which gives the run its one warning.
    const std::string scenario =
        WriteScenario("start 1\nframes 2\ntrack added page-04-tower Tracking\nframes 2\n");
    // Without colour the lines begin with plain text, which the StartsWith checks below rely on.
    const RunResult result = RunZelvane({scenario, "-q", "--no-color"});
    ASSERT_EQ(result.code, 0) << result.err;
    std::istringstream lines(result.out);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    // Header, warning and summary, with no line for the start or the tracking. The 4 frames in the
    // summary are the two `frames 2` commands added up.
    ASSERT_EQ(printed.size(), 3u) << result.out;
    EXPECT_THAT(printed[0], ::testing::StartsWith("run: $DATA = /"));
    EXPECT_THAT(printed[1], HasSubstr("warning"));
    EXPECT_THAT(printed[2], ::testing::StartsWith("summary: 4 frames"));
}

} // namespace
