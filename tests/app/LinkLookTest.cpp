// A link in rich text looks like one: drawn in the link colour over one unbroken
// underline, darker while a finger holds it, as before once it lifts.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RunSupport.h"
#include "platform/render/Image.h"
#include "support/RenderTesting.h"

using namespace RunSupport;
using Zelvane::Platform::Render::Image;

namespace {

namespace fs = std::filesystem;

// The rows of the 540 × 960 frame that hold the picture page's description, whose last
// line is the link "Об этой картине".
constexpr int kFirstRow = 400, kLastRow = 560;

bool LinkColoured(const std::uint8_t* p) { return p[2] - p[0] > 60; }

struct LinkPixels {
    int count = 0;
    double brightness = 0; // mean over the link's pixels
    int left = 540, right = -1;
    int longestRow = 0; // the most link pixels one row has: the underline's
};

LinkPixels Measure(const Image& frame) {
    LinkPixels link;
    for (int y = kFirstRow; y < kLastRow; ++y) {
        int row = 0;
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            if (!LinkColoured(p)) continue;
            ++row;
            ++link.count;
            link.brightness += (p[0] + p[1] + p[2]) / 3.0;
            link.left = std::min(link.left, x);
            link.right = std::max(link.right, x);
        }
        link.longestRow = std::max(link.longestRow, row);
    }
    if (link.count) link.brightness /= link.count;
    return link;
}

TEST(LinkLook, ALinkIsColouredUnderlinedAndDarkerWhilePressed) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    const fs::path frames = fs::temp_directory_path() / ("zelvane-link-" + std::to_string(::getpid()));
    fs::remove_all(frames);
    // The tap's finger is down for one frame and lifted in the next.
    const RunResult run = RunZelvane(
        {WriteScenario("start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 0.5\n"
                       "track added page-01-embankment Tracking at 0 0 0.5\nwait 1\n"
                       "press \"Main Button\"\nwait 0.8\npress \"Picture Tab\"\nwait 0.5\nsnapshot idle\n"
                       "tap 100 978\nframes 1\nsnapshot pressed\nframes 1\nsnapshot lifted\n"),
         "--quiet", "--snapshots", frames.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto load = [&](const char* name) {
        return Zelvane::Platform::Render::LoadImageFile((frames / (std::string(name) + ".png")).string());
    };
    const LinkPixels idle = Measure(load("idle")), pressed = Measure(load("pressed")),
                     lifted = Measure(load("lifted"));
    fs::remove_all(frames);

    ASSERT_GT(idle.count, 200) << "no link-coloured text";
    // The underline: one row covering the link's width but for a pixel or two at its ends.
    EXPECT_GE(idle.longestRow, idle.right - idle.left - 2);
    EXPECT_GT(idle.right - idle.left, 100);
    // Pressed: the same link, darker; lifted: as it was.
    EXPECT_GT(pressed.count, idle.count / 2);
    EXPECT_LT(pressed.brightness, idle.brightness * 0.8);
    EXPECT_NEAR(lifted.brightness, idle.brightness, 1);
}

} // namespace
