/*
 * Checks CachedVideo from the download of its fragments to the rotation of the surfaces that play
 * them. Most tests build an AppRun on a temporary data folder, fill the cache through a loopback
 * store or by writing the files beforehand, call Cache and then OnFound, and step the engine by
 * hand. Results are read from the playlist, the files on disk, the store's list of requests, the
 * app's log and the time-stamped media events. Downloads take real time while playback follows the
 * engine's clock, so the playback tests start from a filled cache, where caching needs no frame
 * and the event times are exact.
 */
#include "Scripts/CachedVideo.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Scripts/Deployment.h"
#include "VideoStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MediaLog.h"
#include "platform/media/Renderer.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TemporaryFolder.h"

using namespace Zelvane::Platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Zelvane::Calendar::CachedVideo;
using Zelvane::Calendar::Deployment;
using Zelvane::Testing::FixtureBytes;
using Zelvane::Testing::LoopbackHttpServer;
using Zelvane::Testing::NoiseBytes;
using Zelvane::Testing::VideoBytes;
using Zelvane::Testing::VideoStore;

namespace {

// The order of a directory iterator is unspecified, hence the sort. Every entry is listed, so a
// leftover temporary file would show, and a folder that does not exist throws, so a test that
// expects an empty list also proves that the folder was made.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// One run of the app on a data folder: an engine with the picture's content,
// whose surfaces each carry a renderer, a dissolve handler and a video player.
struct AppRun {
    Engine engine;
    std::vector<std::string> log;
    std::vector<std::string> media;
    // This pointer and those in the two lists below refer to components owned by the engine's
    // scene; they must not be used once the content has been destroyed.
    CachedVideo* video = nullptr;
    std::vector<VideoPlayer*> players;
    std::vector<DissolveHandler*> handlers;

    AppRun(const std::string& dataFolder, int surfaces, std::vector<std::string> urls, std::string baseUrl) {
        engine.log().setEchoToStderr(false);
        // What the app says; FFmpeg's own words, beside it in the log, are FFmpeg's to choose.
        engine.log().lineWritten.Subscribe([this](const LogEntry& line) {
            if (line.context != "FFmpeg") log.push_back(line.kind + ": " + line.message);
        });
        engine.GetService<MediaLog>().eventRaised.Subscribe([this](const MediaEvent& event) {
            // An entry reads like "player started Content/Surface1 b.mp4 @3.000000": kind, object
            // path, last part of the file's path, and engine time with the six decimals of
            // std::to_string. Prepared events are left out, so the expected lists need no entries
            // for them.
            if (event.kind != MediaEventKind::PlayerPrepared)
                media.push_back(std::string(ToString(event.kind)) + " " + event.object + " " +
                                Path::LastSegment(event.detail) + " @" + std::to_string(engine.time().time));
        });
        engine.GetService<Storage>().setDataFolder(dataFolder);
        const auto material = std::make_shared<Material>("Dissolve");
        // Created inactive, so that surfaces, names and address are all in place before SetActive
        // at the end wakes the components.
        SceneObject& root = engine.scene().CreateObject("Content", nullptr, false);
        video = &root.AddComponent<CachedVideo>();
        for (int i = 0; i < surfaces; ++i) {
            SceneObject& surface = engine.scene().CreateObject("Surface" + std::to_string(i), &root);
            surface.AddComponent<Renderer>().setSharedMaterial(material);
            handlers.push_back(&surface.AddComponent<DissolveHandler>());
            players.push_back(&surface.AddComponent<VideoPlayer>());
            // The handler and the player of a surface are added in the same pass, so one index
            // means the same surface in both lists, and in the helpers below.
            video->_dissolveHandlers.emplace_back(handlers.back());
            video->_videoPlayers.emplace_back(players.back());
        }
        video->_urls = std::move(urls);
        video->BaseURL = std::move(baseUrl);
        root.SetActive(true);
    }

    // Runs CacheVideo to its end, with a limit of 20 s of real time so that a stuck download fails
    // the test instead of hanging it. When all files are already in the cache the task is complete
    // at the call and no frame runs: the engine's clock stays at 0, on which the expected event
    // times rely.
    void Cache() {
        AsyncTask<> caching = video->CacheVideo();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!caching.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            engine.Tick(0.016f);
            // The store answers in real time, so the loop gives it a moment between frames instead
            // of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(caching.IsCompletedSuccessfully());
    }
    // Frames of 1/8 s: every time in these tests is a sum of exact binary fractions.
    void Run(float seconds) {
        // The argument should be a multiple of 1/8: 8.5 s make 68 frames and 0.625 s make 5, while
        // other values are rounded to the nearest frame.
        for (long frames = std::lround(seconds * 8); frames > 0; --frames) engine.Tick(0.125f);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const std::string& path : video->cachedFiles()) names.push_back(Path::LastSegment(path));
        return names;
    }
    // 0 means the picture is whole, 1 that it is fully dissolved and what lies behind it shows.
    float Dissolve(int handler) const {
        return handlers[static_cast<std::size_t>(handler)]->dissolveMaterial->GetFloat(
            DissolveHandler::DissolveAmount1);
    }
    // 0 is the front position; a surface that was sent behind rests at 0.001.
    float Z(int player) const {
        return players[static_cast<std::size_t>(player)]->transform().localPosition().z;
    }
};

struct CachedVideoTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so every test begins with an empty cache.
    TemporaryFolder data;
    std::string VideoFolder() const { return Path::Join(data.path(), "Video"); }
    // Fragments an earlier run left in the cache: no network needed.
    void LeaveInCache(std::initializer_list<const char*> names) {
        FileSystem::CreateDirectory(VideoFolder());
        // The names go without their extension, as in the list of urls. The files must be there
        // before Cache is called, or it would try to download them.
        for (const char* name : names)
            FileSystem::WriteAllText(Path::Join(VideoFolder(), std::string(name) + ".mp4"),
                                     VideoBytes(name, 2000));
    }
};

TEST_F(CachedVideoTest, FragmentsAreDownloadedOneAtATimeAndListedInOrder) {
    VideoStore store({{"/Resources/a.mp4", {200, VideoBytes("a", 2000)}},
                      {"/Resources/b.mp4", {200, VideoBytes("b", 3000)}},
                      {"/Resources/c.mp4", {200, VideoBytes("c", 1500)}}});
    AppRun run(data.path(), 3, {"a", "b", "c"}, store.Folder());
    run.Cache();
    EXPECT_THAT(run.Listed(), ElementsAre("a.mp4", "b.mp4", "c.mp4"));
    EXPECT_EQ(run.video->cachedFiles()[0], Path::Join(VideoFolder(), "a.mp4"));
    EXPECT_THAT(store.server.Paths(),
                ElementsAre("/Resources/a.mp4", "/Resources/b.mp4", "/Resources/c.mp4"));
    // The list of paths shows the order of the requests but not whether they overlapped; this
    // shows that each waited for the one before.
    EXPECT_EQ(store.MostInFlight(), 1);
    EXPECT_EQ(FileSystem::ReadAllText(Path::Join(VideoFolder(), "b.mp4")), VideoBytes("b", 3000));
    EXPECT_THAT(FilesIn(VideoFolder()), ElementsAre("a.mp4", "b.mp4", "c.mp4")); // no temporary files left
    EXPECT_THAT(run.log, IsEmpty());
}

TEST_F(CachedVideoTest, RejectedFragmentsAreLoggedNotCachedAndTheLaterOnesShiftDown) {
    // Longer than 1024 bytes, as are the noise and the playlist, so that these replies are refused
    // for their status or their content and not for their size.
    const std::string errorPage = NoiseBytes("error page", 2000);
    const std::string whole = FixtureBytes("colours-index-first.mp4");
    // A playlist would have the demuxer read the local files it names.
    std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3.0,\nfile://" +
                           std::string(ZELVANE_SOURCE_DIR) +
                           "/tests/fixtures/media/colours.mp4\n#EXT-X-ENDLIST\n";
    // Padded to 1500 bytes to get past the size check and reach the check of the format.
    playlist.resize(1500, '#');
    // "short" and "c" mark the limit on either side: a body of 1024 bytes is refused and one of
    // 1025 is kept.
    VideoStore store(
        {{"/Resources/a.mp4", {200, VideoBytes("a", 2000)}},
         {"/Resources/short.mp4", {200, VideoBytes("short", 1024)}},
         {"/Resources/c.mp4", {200, VideoBytes("c", 1025)}},
         {"/Resources/gone.mp4", {404, errorPage}},
         {"/Resources/noise.mp4", {200, NoiseBytes("noise", 3000)}},
         {"/Resources/cut.mp4", {200, whole.substr(0, whole.size() - 13)}}, // its last picture missing
         {"/Resources/list.mp4", {200, playlist}}});
    AppRun run(data.path(), 7, {"a", "short", "gone", "noise", "cut", "list", "c"}, store.Folder());
    run.Cache();
    EXPECT_THAT(run.Listed(), ElementsAre("a.mp4", "c.mp4"));
    EXPECT_THAT(FilesIn(VideoFolder()), ElementsAre("a.mp4", "c.mp4"));
    // AppRun joins kind and message with ": ", so a line logged without a kind begins with the
    // colon.
    const auto notKept = [&](const std::string& name, const std::string& why) {
        return ": The reply from " + store.Folder() + name + " " + why + ": it is not kept";
    };
    // The refusal "No video found" closes every failed name. "short" has that line alone; the
    // other four are preceded by the reason, which for an HTTP error is the status line and the
    // body. That makes nine lines, in the order of the list of urls rather than of the store's
    // table.
    EXPECT_THAT(
        run.log,
        ElementsAre("ArgumentException: No video found with url: " + store.Folder() + "short.mp4",
                    "HttpRequestException: HTTP/1.1 404 Not Found\n" + errorPage,
                    "ArgumentException: No video found with url: " + store.Folder() + "gone.mp4",
                    notKept("noise.mp4", "is read by no demuxer (Invalid data found when processing input)"),
                    "ArgumentException: No video found with url: " + store.Folder() + "noise.mp4",
                    notKept("cut.mp4", "is cut short: 29 of its 30 pictures are there"),
                    "ArgumentException: No video found with url: " + store.Folder() + "cut.mp4",
                    notKept("list.mp4", "is not a video of the MP4 family"),
                    "ArgumentException: No video found with url: " + store.Folder() + "list.mp4"));

    run.video->OnFound(); // position 1 is now "c", played by player and handler 1
    EXPECT_EQ(run.players[1]->url(), Path::Join(VideoFolder(), "c.mp4"));
    EXPECT_EQ(run.Dissolve(1), 1);
}

TEST_F(CachedVideoTest, AStoreThatRefusesConnectionsLeavesThePlaylistEmptyAndEveryNameIsTried) {
    const std::string refusing = LoopbackHttpServer::RefusingUrl("/Resources/");
    AppRun run(data.path(), 2, {"a", "b"}, refusing);
    run.Cache();
    EXPECT_THAT(run.Listed(), IsEmpty());
    EXPECT_THAT(FilesIn(VideoFolder()), IsEmpty());
    // Two lines for each name, the transport's and the refusal. The transport's wording is its
    // own, so just its kind is compared.
    ASSERT_EQ(run.log.size(), 4u);
    EXPECT_THAT(run.log[0], ::testing::StartsWith("HttpRequestException: "));
    EXPECT_EQ(run.log[1], "ArgumentException: No video found with url: " + refusing + "a.mp4");
    EXPECT_EQ(run.log[3], "ArgumentException: No video found with url: " + refusing + "b.mp4");

    run.video->OnFound(); // nothing to play
    run.Run(8.5f);
    EXPECT_EQ(run.Dissolve(0), 1); // the surface that came in at 19 s holds for its start delay
    run.Run(0.5f);
    // Nine seconds have passed since the find, more than the eight of a switch, and still no
    // player has started.
    EXPECT_THAT(run.media, IsEmpty());
}

TEST_F(CachedVideoTest, CachedFragmentsAreUsedOnTheNextRunWithoutARequestAndAnEarlierRunsPathsAreSkipped) {
    // A file in the cache is named by the last part of its url, so "one/clip" and "two/clip" both
    // mean clip.mp4. The first one downloads it; the second finds it there, makes no request and
    // plays the bytes of the first.
    VideoStore store({{"/Resources/a.mp4", {200, VideoBytes("a", 2000)}},
                      {"/Resources/one/clip.mp4", {200, VideoBytes("one", 2000)}},
                      {"/Resources/two/clip.mp4", {200, VideoBytes("two", 2000)}}});
    {
        // The block ends this run's engine before the next one is built, as a restart of the app
        // on the same data folder would.
        AppRun first(data.path(), 4, {"a", "one/clip", "two/clip", "a"}, store.Folder());
        first.Cache();
        // Names sharing one file, and a name listed twice, each take a playlist position.
        EXPECT_THAT(first.Listed(), ElementsAre("a.mp4", "clip.mp4", "clip.mp4", "a.mp4"));
        first.Cache(); // a second run adds none of the paths it already holds
        EXPECT_THAT(first.Listed(), ElementsAre("a.mp4", "clip.mp4", "clip.mp4", "a.mp4"));
        first.video->OnFound(); // position 1 plays on the second surface
        EXPECT_EQ(first.players[1]->url(), Path::Join(VideoFolder(), "clip.mp4"));
    }
    EXPECT_THAT(store.server.Paths(), ElementsAre("/Resources/a.mp4", "/Resources/one/clip.mp4"));
    EXPECT_EQ(FileSystem::ReadAllText(Path::Join(VideoFolder(), "clip.mp4")), VideoBytes("one", 2000));

    // Twelve bytes, far below the size a download must have: the checks apply to replies from the
    // store and not to files already in the cache.
    FileSystem::WriteAllText(Path::Join(VideoFolder(), "tiny.mp4"), "left by hand"); // taken as it is
    AppRun next(data.path(), 3, {"tiny", "a", "two/clip"}, store.Folder());
    AsyncTask<> caching = next.video->CacheVideo();
    EXPECT_TRUE(caching.IsCompletedSuccessfully()); // no await at all: every file is there
    EXPECT_THAT(next.Listed(), ElementsAre("tiny.mp4", "a.mp4", "clip.mp4"));
    // Still the two requests of the first run.
    EXPECT_EQ(store.server.Paths().size(), 2u);
}

TEST_F(CachedVideoTest, ContentDestroyedDuringADownloadAbandonsItAndWritesNothing) {
    VideoStore store({{"/Resources/slow.mp4", {200, VideoBytes("slow", 5000), true}}});
    AppRun run(data.path(), 2, {"slow", "never"}, store.Folder());
    // Started directly and not through Cache, which would wait for the end: the content has to go
    // while the download is still running.
    AsyncTask<> caching = run.video->CacheVideo();
    run.engine.Tick(0.016f);
    run.engine.scene().Destroy(run.video->gameObject());
    run.engine.Tick(0.016f);
    EXPECT_TRUE(caching.IsCanceled());
    // One more frame gives a late write or a request for the next name the chance to show itself.
    // The log stays empty too, so a cancelled download is not reported as a failure.
    run.engine.Tick(0.016f);
    EXPECT_THAT(FilesIn(VideoFolder()), IsEmpty());
    EXPECT_THAT(store.server.Paths(), Not(Contains("/Resources/never.mp4")));
    EXPECT_THAT(run.log, IsEmpty());
}

TEST_F(CachedVideoTest, FoundStartsWithPositionOneAndSwitchesEveryEightSecondsRestartingThePreviousBehind) {
    LeaveInCache({"a", "b", "c"});
    // Nothing is asked of the store address here, as each fragment is found in the cache.
    AppRun run(data.path(), 3, {"a", "b", "c"}, "http://127.0.0.1:1/");
    run.Cache();
    run.Run(3); // the surfaces' own enable dissolves are over
    run.media.clear();

    // The clock stands at 3 s. "b" starts at once, and the previous position, "a", restarts a
    // second later at 4 s. The switches follow at 3 + 8 = 11 s and at 19 s, where position 2 wraps
    // round to 0, each with the restart of the fragment before it one second later.
    run.video->OnFound();
    EXPECT_EQ(run.Dissolve(1), 1);
    EXPECT_EQ(run.video->currentFragment(), 1);
    run.Run(0.125f);
    EXPECT_EQ(run.Z(1), 0);
    // Completes the first eight seconds, up to the switch at 11 s. Surface 0 was the previous one
    // during that turn and lies behind.
    run.Run(8 - 0.125f);
    EXPECT_EQ(run.Z(0), 0.001f);
    run.Run(8.5f);
    EXPECT_EQ(run.Dissolve(0), 1); // the surface that came in at 19 s holds for its start delay
    run.Run(0.5f);
    EXPECT_THAT(run.media, ElementsAre("player started Content/Surface1 b.mp4 @3.000000",
                                       "player started Content/Surface0 a.mp4 @4.000000",
                                       "player started Content/Surface2 c.mp4 @11.000000",
                                       "player started Content/Surface1 b.mp4 @12.000000",
                                       "player started Content/Surface0 a.mp4 @19.000000",
                                       "player started Content/Surface2 c.mp4 @20.000000"));
    // Surface 0 came in at 19 s, held for 1 s and dissolved for 2 s, which ends at 22 s, the time
    // reached here.
    run.Run(2);
    EXPECT_EQ(run.Dissolve(0), 0); // and is whole after its 2 s
}

TEST_F(CachedVideoTest, LostStopsTheRotationOnlyAndTheNextFoundStartsAgainAtPositionOne) {
    LeaveInCache({"a", "b", "c"});
    AppRun run(data.path(), 3, {"a", "b", "c"}, "http://127.0.0.1:1/");
    run.Cache();
    run.media.clear();
    run.video->OnFound();
    run.Run(0.5f);
    run.video->OnLost();
    EXPECT_TRUE(run.players[1]->isPlaying());
    // Passes the switch that was due at 8 s. No third start is in the list, so the rotation has
    // stopped, while the restart already due at 1 s was carried out.
    run.Run(10);
    EXPECT_THAT(run.media,
                ElementsAre("player started Content/Surface1 b.mp4 @0.000000",
                            "player started Content/Surface0 a.mp4 @1.000000")); // the restart still came
    run.video->OnFound();
    EXPECT_EQ(run.players[1]->url(), Path::Join(VideoFolder(), "b.mp4"));
    EXPECT_EQ(run.video->currentFragment(), 1);
}

TEST_F(CachedVideoTest, PlayNextTwiceWithinASecondCancelsTheFirstRestart) {
    LeaveInCache({"a", "b", "c"});
    AppRun run(data.path(), 3, {"a", "b", "c"}, "http://127.0.0.1:1/");
    run.Cache();
    run.media.clear();
    run.video->OnFound();
    run.Run(0.5f);
    // At 0.5 s surface 2 takes over and surface 1 becomes the previous one. The restart of surface
    // 0, due at 1 s, gives way to one of surface 1 at 0.5 + 1 = 1.5 s.
    run.video->PlayNext();
    run.Run(2);
    EXPECT_THAT(run.media, ElementsAre("player started Content/Surface1 b.mp4 @0.000000",
                                       "player started Content/Surface2 c.mp4 @0.500000",
                                       "player started Content/Surface1 b.mp4 @1.500000"));
    EXPECT_THAT(run.media, Not(Contains(::testing::HasSubstr("Surface0"))));
}

TEST_F(CachedVideoTest, WithOneFragmentThePlayerIsBothCurrentAndPrevious) {
    LeaveInCache({"only"});
    AppRun run(data.path(), 2, {"only"}, "http://127.0.0.1:1/");
    run.Cache();
    run.Run(3);
    run.media.clear();
    // In a playlist of one, position 1 wraps round to 0, so surface 0 starts as the current one at
    // 3 s and is restarted as the previous one at 4 s.
    run.video->OnFound();
    EXPECT_EQ(run.Dissolve(0), 1);
    EXPECT_EQ(run.Dissolve(1), 1); // handler 1 is set on every find
    run.Run(0.125f);
    // Being the previous surface as well, it does not stay in front: one frame after the find it
    // has left 0, and by the second it rests behind.
    EXPECT_GT(run.Z(0), 0.0f);
    run.Run(0.125f);
    EXPECT_EQ(run.Z(0), 0.001f);
    run.Run(0.625f);
    EXPECT_EQ(run.Dissolve(0), 1); // held for the start delay
    // From 3.875 s to 6.125 s, just past the end of the 1 s delay and the 2 s dissolve that began
    // at 3 s.
    run.Run(2.25f);
    EXPECT_EQ(run.Dissolve(0), 0);
    EXPECT_THAT(run.media, ElementsAre("player started Content/Surface0 only.mp4 @3.000000",
                                       "player started Content/Surface0 only.mp4 @4.000000"));
}

TEST(CachedVideoDeploymentTest, TheEnginesStoreAddressIsTheDefaultAndAnAuthoredOneStays) {
    // Two engines, because the deployment settings are a service of each engine: the address set
    // on one must not reach the other.
    Engine built, deployed;
    deployed.GetService<Deployment>().videoStoreUrl = "http://127.0.0.1:1/Resources/";
    EXPECT_EQ(built.scene().CreateObject("Content").AddComponent<CachedVideo>().BaseURL,
              CachedVideo::BuildBaseURL);
    EXPECT_EQ(deployed.scene().CreateObject("Content").AddComponent<CachedVideo>().BaseURL,
              "http://127.0.0.1:1/Resources/");
    // Created inactive so that the address can be written before the component wakes; activating
    // it then must leave that address alone.
    auto& authored = deployed.scene().CreateObject("Authored", nullptr, false).AddComponent<CachedVideo>();
    authored.BaseURL = "http://127.0.0.1:2/Other/";
    authored.gameObject().SetActive(true);
    EXPECT_EQ(authored.BaseURL, "http://127.0.0.1:2/Other/");
}

} // namespace
