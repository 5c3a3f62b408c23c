// The information panel as drawn: hidden, it leaves the screen's bottom rows to the
// camera's view and takes no taps there; shown, it stands on the bottom edge, opaque,
// with rounded top corners.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"
#include "platform/render/Image.h"
#include "support/RenderTesting.h"

using namespace RunSupport;
using Zelvane::Platform::Render::Image;
using Zelvane::Platform::Render::LoadImageFile;

namespace {

namespace fs = std::filesystem;

const std::string kPrologue = "start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 0.5\n";
// The bottom rows of a 540 × 960 frame (the screen at half size) that the panel's tab bar
// and button covered when they peeked out hidden, and some more.
constexpr int kBottomRows = 110;

// The scenario's `snapshot shot` drawn, from the demo pack or the copy given.
Image Drawn(const std::string& scenario, const DemoPackCopy* pack = nullptr) {
    const fs::path frames = fs::temp_directory_path() / ("zelvane-panel-" + std::to_string(::getpid()));
    fs::remove_all(frames);
    std::vector<std::string> arguments = {WriteScenario(scenario), "--quiet", "--snapshots", frames.string()};
    if (pack) arguments.insert(arguments.end(), {"--content", pack->root().string()});
    const RunResult run = RunZelvane(arguments);
    EXPECT_EQ(run.code, 0) << run.err;
    Image frame = run.code == 0 ? LoadImageFile((frames / "shot.png").string()) : Image{};
    fs::remove_all(frames);
    return frame;
}

std::vector<std::uint8_t> BottomRows(const Image& frame) {
    const auto from = static_cast<std::size_t>(frame.height - kBottomRows) * frame.width * 4;
    return {frame.rgba.begin() + static_cast<std::ptrdiff_t>(from), frame.rgba.end()};
}

const std::uint8_t* Pixel(const Image& frame, int x, int y) {
    return &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
}

bool PanelColoured(const Image& frame, int x, int y) {
    const std::uint8_t* p = Pixel(frame, x, y);
    return std::min({p[0], p[1], p[2]}) > 240;
}

// The share of a block of the frame in the panel's own colour.
double PanelShare(const Image& frame, int x0, int y0, int x1, int y1) {
    int coloured = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) coloured += PanelColoured(frame, x, y);
    return double(coloured) / double((x1 - x0) * (y1 - y0));
}

struct HiddenCase {
    const char* label;
    const char* scenario; // after the onboarding is closed; ends hidden
};

void PrintTo(const HiddenCase& c, std::ostream* out) { *out << c.label; }

class HiddenPanel : public ::testing::TestWithParam<HiddenCase> {};

// The same moment drawn without the panel's canvas is the camera's view alone.
TEST_P(HiddenPanel, LeavesTheBottomRowsToTheCameraView) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    const std::string scenario = kPrologue + GetParam().scenario + "snapshot shot\n";
    const DemoPackCopy bare("no-panel");
    bare.Replace("scenes/main.yaml", "  - name: Canvas\n", "  - name: Canvas\n    active: false\n");
    const Image withPanel = Drawn(scenario);
    const Image without = Drawn(scenario, &bare);
    ASSERT_EQ(withPanel.height, 960);
    ASSERT_EQ(without.height, 960);
    const auto difference = Zelvane::Testing::Compare(BottomRows(withPanel), BottomRows(without), 24);
    EXPECT_LT(difference.outlierShare, 0.001);
    EXPECT_LT(difference.mean, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HiddenPanel,
    ::testing::Values(
        HiddenCase{"BeforeAnyPage", ""},
        HiddenCase{"TurnedToLandscape", "track added page-01-embankment Tracking at 0 0 0.5\nwait 1.5\n"
                                        "orientation LandscapeLeft\nwait 1.5\n"},
        HiddenCase{"OnAPageThatHidesIt", "track added page-03-market Tracking at 0 0 0.5\nwait 1.5\n"}));

TEST(InfoPanelGeometry, HiddenItsTabsTakeNoTaps) {
    // Where the tab bar peeked out: the picture tab's half of the screen, 60 px up.
    const RunResult run = RunZelvane({WriteScenario(kPrologue + "tap 810 60\nwait 1\n"), "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr("Picture Page anchoredPosition.x")));
}

TEST(InfoPanelGeometry, ShownItStandsOnTheBottomEdgeOpaqueWithRoundedTopCorners) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    const std::string found = kPrologue + "track added page-01-embankment Tracking at 0 0 0.5\nwait 1.5\n";
    const Image collapsed = Drawn(found + "snapshot shot\n");
    ASSERT_EQ(collapsed.height, 960);
    // No band of the table below it: its lowest rows are its own colour in the margins beside
    // the artist's photo and description, which its page cuts off there.
    EXPECT_GT(PanelShare(collapsed, 0, 940, 16, 960), 0.99);
    EXPECT_GT(PanelShare(collapsed, 524, 940, 540, 960), 0.99);
    // Its top edge (470 px up, 235 in the frame) is round at the corners, straight between them.
    const int top = 960 - 235 + 1;
    EXPECT_FALSE(PanelColoured(collapsed, 1, top));
    EXPECT_FALSE(PanelColoured(collapsed, 538, top));
    EXPECT_TRUE(PanelColoured(collapsed, 60, top));
    EXPECT_TRUE(PanelColoured(collapsed, 480, top));

    // Expanded over the page, its empty part (right of the picture page's short lines, below
    // them) is its colour alone: nothing of the page shows through.
    const Image expanded =
        Drawn(found + "press \"Canvas/Bottom Panel/Main Button\"\nwait 1\npress \"Picture Tab\"\nwait 1\n"
                      "snapshot shot\n");
    ASSERT_EQ(expanded.height, 960);
    EXPECT_GT(PanelShare(expanded, 20, 520, 520, 940), 0.999);
}

} // namespace
