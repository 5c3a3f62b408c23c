// The glue that starts a placed page's fragments: the first fragment plays as soon
// as it is in the cache, even when it lands after the playlist's own first turn
// (which found nothing to play), and the playlist's turns go on every 8 seconds.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"
#include "app/content/ContentPackLoader.h"
#include "app/session/AppSession.h"

using namespace Zelvane;
using namespace RunSupport;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

double Seconds(const std::string& line) { return std::stod(line.substr(line.find("\"t\":") + 4)); }

TEST(PlayFragmentsWhenPlacedTest, AFirstFragmentThatLandsAfterThePlaylistsOwnTurnStillPlaysAtOnce) {
    const fs::path data = fs::temp_directory_path() / ("zelvane-late-fragment-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "settings.txt") << "not_first_launch=1\n"; // straight into the main scene
    const auto pack = App::ContentPackLoader().Load(fs::path(ZELVANE_SOURCE_DIR) / "content/demo");
    std::ostringstream out;
    App::Timeline timeline(out, App::TimelineFormat::Json);
    App::AppOptions options;
    options.dataFolder = data.string();
    options.waitForReplies = false; // frames go on while the store takes its time, as on a phone
    {
        App::AppSession session(*pack, timeline, options);
        session.Start(1); // the demo pack's main scene
        session.RunFrame();
        session.services().SetDelay(1.5f); // seconds of the wall clock
        session.tracking().Queue({Platform::AR::TrackingObservation::Kind::Added, "page-01-embankment",
                                  Platform::AR::TrackingState::Tracking, Platform::Vector3{0, 0, 0.5f},
                                  Platform::Quaternion{}});
        // Ten seconds of the app in a moment of the wall clock: the playlist's turn at 8 s finds nothing.
        session.frameTime = 0.5f;
        for (int i = 0; i < 20; ++i) session.RunFrame();
        session.frameTime = 0.016f;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(data / "Video/embankment-dawn.mp4") &&
               std::chrono::steady_clock::now() < deadline) {
            session.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int i = 0; i < 5; ++i) session.RunFrame();
    }
    fs::remove_all(data);

    const auto placed = Events(out.str(), "placed");
    const auto written = Containing(Events(out.str(), "file"), "/Video/embankment-dawn.mp4");
    const auto started = Containing(Events(out.str(), "media"), "player started");
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(written.size(), 1u) << out.str();
    ASSERT_EQ(started.size(), 1u) << out.str();
    EXPECT_GT(Seconds(written[0]) - Seconds(placed[0]), 8);
    EXPECT_THAT(started[0], HasSubstr("embankment-dawn.mp4"));
    EXPECT_GE(Seconds(started[0]), Seconds(written[0]));
    EXPECT_LE(Seconds(started[0]) - Seconds(written[0]), 0.2);
}

} // namespace
