/*
 * Runs the VideoCaching component in real engines against a loopback store and checks what reaches
 * the disk, the server, the logs and the player. The fixture owns the data folder and the store,
 * while a Run owns one engine, so two Runs in one test act as two launches sharing the saved file.
 * A Run only sets the scene up; frames must be ticked, through UntilPlayed or by hand, before its
 * results can be checked. The last test needs no store and compares the component's settings with
 * and without values in Deployment.
 */
#include "Scripts/VideoCaching.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Scripts/Deployment.h"
#include "VideoStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/FullScreenMoviePlayer.h"
#include "platform/media/MediaLog.h"
#include "platform/media/ScreenOrientationControl.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TemporaryFolder.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using Zelvane::Calendar::Deployment;
using Zelvane::Testing::FixtureBytes;
using Zelvane::Testing::NoiseBytes;
using Zelvane::Testing::PlayableVideoBytes;
using Zelvane::Testing::VideoStore;

namespace {

struct VideoCachingTest : ::testing::Test {
    TemporaryFolder data;
    // These replies all carry status 200, so only their content can tell a good one from a bad
    // one. A path missing from the map gets a 404.
    VideoStore store{
        {{"/Resources/film.mp4", {200, PlayableVideoBytes()}},
         {"/Resources/empty.mp4", {200, ""}},
         {"/Resources/page.mp4", {200, "<html><body>" + std::string(4000, ' ') + "</body></html>"}},
         {"/Resources/noise.mp4", {200, NoiseBytes("film", 3000)}},
         // Its last picture missing: a reply cut off where no length said how long it was.
         {"/Resources/cut.mp4", {200, [] {
                                     const std::string whole = FixtureBytes("colours-index-first.mp4");
                                     return whole.substr(0, whole.size() - 13);
                                 }()}}}};

    // One run of the app: a new engine on the same data folder.
    struct Run {
        Engine engine;
        std::vector<std::string> events;
        std::vector<LogEntry> log;
        // The callbacks hold `this`, so a Run must stay where it was built. They are subscribed
        // before the component is created, so its first log line or event is caught too.
        Run(const std::string& dataFolder, const std::string& url) {
            engine.log().setEchoToStderr(false);
            engine.log().lineWritten.Subscribe([this](const LogEntry& line) { log.push_back(line); });
            engine.GetService<Storage>().setDataFolder(dataFolder);
            engine.GetService<MediaLog>().eventRaised.Subscribe([this](const MediaEvent& event) {
                events.push_back(std::string(ToString(event.kind)) + " " + event.detail);
            });
            auto& caching = engine.scene().CreateObject("Film").AddComponent<VideoCaching>();
            caching.videoUrl = url;
            caching.videoName = "film.mp4";
        }
        // Ticks and sleeps in turn, because the download takes real time while frames must keep
        // coming. It returns at the first play request or after ten seconds; running out of time
        // reports nothing here and has to show in the caller's expectations.
        void UntilPlayed() {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!engine.GetService<FullScreenMoviePlayer>().lastRequest() &&
                   std::chrono::steady_clock::now() < deadline) {
                engine.Tick(0.016f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    };
    std::string File() const { return Path::Join(data.path(), "film.mp4"); }
};

TEST_F(VideoCachingTest, TheFirstRunDownloadsTheFileThenPlaysItFullScreenInLandscape) {
    Run run(data.path(), store.Folder() + "film.mp4");
    run.UntilPlayed();
    EXPECT_EQ(FileSystem::ReadAllText(File()), PlayableVideoBytes());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 1); // no temporary left
    EXPECT_THAT(run.events, ElementsAre("screen orientation set landscape left",
                                        "full-screen movie played file://" + File()));
    const MovieRequest& movie = *run.engine.GetService<FullScreenMoviePlayer>().lastRequest();
    EXPECT_EQ(movie.background, (Color{0, 0, 0, 1}));
    EXPECT_EQ(movie.controlMode, MovieControlMode::FullControls);
    EXPECT_EQ(movie.scalingMode, MovieScalingMode::AspectFit);
    EXPECT_EQ(run.engine.GetService<ScreenOrientationControl>().orientation(),
              ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(run.log.empty());
}

TEST_F(VideoCachingTest, AFileFromAnEarlierRunIsPlayedWithoutARequest) {
    // The temporary Run dies at the end of this statement, so the first engine is gone before the
    // second starts on the same folder.
    Run(data.path(), store.Folder() + "film.mp4").UntilPlayed();
    Run second(data.path(), store.Folder() + "film.mp4");
    second.engine.Tick(0.016f); // the first frame plays it at once
    EXPECT_TRUE(second.engine.GetService<FullScreenMoviePlayer>().lastRequest());
    // The store outlives both runs, so a second download would add an entry here.
    EXPECT_THAT(store.server.Paths(), ElementsAre("/Resources/film.mp4"));
}

TEST_F(VideoCachingTest, AFailedDownloadWritesNothingAndStillStartsThePlayer) {
    Run run(data.path(), store.Folder() + "missing.mp4");
    run.UntilPlayed();
    // The 404 comes with a body of its own, "not found", which must not be saved as the video.
    EXPECT_FALSE(FileSystem::FileExists(File()));
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
    // The request still names the file that was never written, which leads to the one log line
    // below; the failed download logs nothing itself.
    EXPECT_EQ(run.engine.GetService<FullScreenMoviePlayer>().lastRequest()->address, "file://" + File());
    // The player, handed a file that is not there, says so as it starts.
    ASSERT_EQ(run.log.size(), 1u);
    EXPECT_EQ(run.log[0].level, LogLevel::Error);
    EXPECT_THAT(run.log[0].message, ::testing::StartsWith(File() + ": cannot open"));
}

TEST_F(VideoCachingTest, AReplyNoPlayerCanOpenIsNotKeptAndTheNextRunAsksAgain) {
    for (const std::string name : {"empty.mp4", "page.mp4", "noise.mp4", "cut.mp4"}) {
        {
            Run run(data.path(), store.Folder() + name);
            run.UntilPlayed();
            EXPECT_TRUE(std::filesystem::is_empty(data.path())) << name;
            // Two lines are expected where the 404 gave one: the warning about the content, then
            // the player's error. The ASSERT also keeps the indexing below in range.
            ASSERT_EQ(run.log.size(), 2u) << name;
            EXPECT_EQ(run.log[0].level, LogLevel::Warning);
            EXPECT_THAT(run.log[0].message, ::testing::HasSubstr(store.Folder() + name + " is no video"));
            EXPECT_THAT(run.log[1].message,
                        ::testing::StartsWith(File() + ": cannot open")); // nothing to play
        }
        Run again(data.path(), store.Folder() + name);
        again.UntilPlayed();
    }
    // Four names with two runs each make eight requests, in pairs, because the first run of a pair
    // left no file for the second.
    EXPECT_THAT(store.server.Paths(),
                ElementsAre("/Resources/empty.mp4", "/Resources/empty.mp4", "/Resources/page.mp4",
                            "/Resources/page.mp4", "/Resources/noise.mp4", "/Resources/noise.mp4",
                            "/Resources/cut.mp4", "/Resources/cut.mp4"));
}

TEST(VideoCachingDeploymentTest, TheEnginesSettingsAreTheDefaultsAndAuthoredOnesStay) {
    // Each engine has its own Deployment, so values put into one leave the other on the Build
    // constants.
    Engine built, deployed;
    auto& deployment = deployed.GetService<Deployment>();
    deployment.videoUrl = "http://127.0.0.1:1/film.mp4";
    deployment.videoName = "film.mp4";
    auto& buildDefault = built.scene().CreateObject("Film").AddComponent<VideoCaching>();
    auto& fromRun = deployed.scene().CreateObject("Film").AddComponent<VideoCaching>();
    auto& authored = deployed.scene().CreateObject("Authored").AddComponent<VideoCaching>();
    // Only the URL is authored, so Deployment still fills in the name: the choice is made per
    // field, not for the component as a whole.
    authored.videoUrl = "http://127.0.0.1:2/own.mp4";
    built.Tick(0.016f);
    deployed.Tick(0.016f);
    EXPECT_EQ(buildDefault.videoUrl, VideoCaching::BuildVideoUrl);
    EXPECT_EQ(buildDefault.videoName, VideoCaching::BuildVideoName);
    EXPECT_EQ(fromRun.videoUrl, "http://127.0.0.1:1/film.mp4");
    EXPECT_EQ(fromRun.videoName, "film.mp4");
    EXPECT_EQ(authored.videoUrl, "http://127.0.0.1:2/own.mp4");
    EXPECT_EQ(authored.videoName, "film.mp4");
}

} // namespace
