// The legacy menu's picture panel slides: the menu tweens its object's local
// y, and both what the screen lists and what is drawn move with it frame by frame.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunSupport.h"
#include "platform/render/Image.h"
#include "support/RenderTesting.h"

using namespace RunSupport;

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 20;    // a little more than the 0.3 s move at 16 ms a frame
constexpr int kDrawnEvery = 4; // frames of the rise that are also drawn

// The panel opened and closed with a snapshot on every frame of the rise and of the
// drop, or, `drawn`, a named one (written as a PNG) every few frames of the rise.
std::string SlideScenario(bool drawn) {
    const auto snapshot = [drawn](int k) -> std::string {
        if (!drawn) return "snapshot\n";
        return k % kDrawnEvery == 0 ? "snapshot open-" + std::to_string(k) + "\n" : "";
    };
    // A press is a finger down in the next frame and up, pressing, in the one after: snapshot 0 is
    // taken once the press has opened the panel, which moves in that frame already.
    std::string text =
        "start 2\nframes 2\npress OpenMenu1\nwait 0.5\npress Picture5\nframes 2\n" + snapshot(0);
    for (int k = 1; k < kFrames; ++k) text += "frames 1\n" + snapshot(k);
    if (drawn) return text;
    text += "press PanelClose\nframes 1\nwait 1\nsnapshot\n";
    for (int k = 1; k < kFrames; ++k) text += "frames 1\nsnapshot\n";
    return text;
}

// The lower edge of the panel's picture, as each snapshot lists it, in order.
std::vector<double> PictureBottoms(const std::string& timeline) {
    static const std::regex row(
        "\"path\":\"Canvas/BottomMenu/Picture Image\",\"rect\":\\[[-0-9.]+,([-0-9.]+),");
    std::vector<double> bottoms;
    for (const std::string& line : Events(timeline, "widget"))
        if (std::smatch match; std::regex_search(line, match, row)) bottoms.push_back(std::stod(match[1]));
    return bottoms;
}

// The first row, from the top, where a column of the frame stops being the menu's
// dark background: the top edge of the panel's picture, below the screen's labels
// and between two columns of buttons.
int TopEdgeRow(const Zelvane::Platform::Render::Image& frame, int column) {
    for (int row = 200; row < frame.height; ++row) {
        const std::size_t at = (static_cast<std::size_t>(row) * frame.width + column) * 4;
        if (frame.rgba[at] + frame.rgba[at + 1] + frame.rgba[at + 2] > 90) return row;
    }
    return -1;
}

TEST(LegacyPanelSlide, ThePanelRisesAndDropsFrameByFrameOnTheScreenAndInTheFrames) {
    const RunResult run = RunZelvane({WriteScenario(SlideScenario(false)), "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<double> bottoms = PictureBottoms(run.out);
    ASSERT_EQ(bottoms.size(), 2u * kFrames);

    // The panel (1,100 px tall, its picture the top 400) starts at local y −1300,
    // 340 px below the screen's bottom, and rises 200 px; closing drops it 400.
    // The first snapshot follows the rise's first frame.
    EXPECT_GT(bottoms.front(), 360);
    EXPECT_LT(bottoms.front(), 400);
    EXPECT_NEAR(bottoms[kFrames - 1], 560, 1e-3);
    EXPECT_NEAR(bottoms.back(), 160, 1e-3);
    int risingSteps = 0, droppingSteps = 0;
    for (int k = 1; k < kFrames; ++k) {
        EXPECT_GE(bottoms[k], bottoms[k - 1]) << "frame " << k << " of the rise";
        EXPECT_LE(bottoms[kFrames + k], bottoms[kFrames + k - 1]) << "frame " << k << " of the drop";
        risingSteps += bottoms[k] > bottoms[k - 1];
        droppingSteps += bottoms[kFrames + k] < bottoms[kFrames + k - 1];
    }
    // Moving on every frame of the 0.3 s, not in one jump.
    EXPECT_GE(risingSteps, 17);
    EXPECT_GE(droppingSteps, 16);

    ZELVANE_SKIP_WITHOUT_RENDERING();
    const fs::path frames = fs::temp_directory_path() / ("zelvane-slide-" + std::to_string(::getpid()));
    const RunResult drawn =
        RunZelvane({WriteScenario(SlideScenario(true)), "--quiet", "--snapshots", frames.string()});
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    // Drawn where it is listed (the legacy scene draws at the screen's own size;
    // frame rows count from the top), a step higher in each frame drawn.
    int previous = -1;
    for (int k = 0; k < kFrames; k += kDrawnEvery) {
        const auto frame = Zelvane::Platform::Render::LoadImageFile(
            (frames / ("open-" + std::to_string(k) + ".png")).string());
        ASSERT_EQ(frame.height, 1920);
        const int edge = TopEdgeRow(frame, 360);
        EXPECT_NEAR(edge, 1920 - (bottoms[k] + 400), 1.5) << "frame " << k;
        if (k > 0) EXPECT_LT(edge, previous) << "frame " << k;
        previous = edge;
    }
    fs::remove_all(frames);
}

} // namespace
