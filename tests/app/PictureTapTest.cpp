// The printed picture, as drawn, is what a tap opens the picture page on: inside its
// drawn corners a tap opens it, on the table just beside them it does not.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"
#include "platform/render/Image.h"
#include "support/RenderTesting.h"

using namespace RunSupport;

namespace {

namespace fs = std::filesystem;

const std::string kFound = "start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 0.5\n"
                           "track added page-01-embankment Tracking at 0 0 0.5 rot 0 0 0 1\nwait 1.5\n";
constexpr const char* kPictureOpened = "Picture Page anchoredPosition.x to 0 over";

struct Box {
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1; // screen pixels, origin bottom-left
};

// Where the frame with the page differs from the one without it, above the panel: the picture.
Box DrawnPicture() {
    const fs::path frames = fs::temp_directory_path() / ("zelvane-picture-tap-" + std::to_string(::getpid()));
    fs::remove_all(frames);
    const RunResult run = RunZelvane(
        {WriteScenario("start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 0.5\nsnapshot bare\n"
                       "track added page-01-embankment Tracking at 0 0 0.5 rot 0 0 0 1\nwait 1.5\n"
                       "snapshot found\n"),
         "--quiet", "--snapshots", frames.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    Box box;
    if (run.code != 0) return box;
    const auto bare = Zelvane::Platform::Render::LoadImageFile((frames / "bare.png").string());
    const auto found = Zelvane::Platform::Render::LoadImageFile((frames / "found.png").string());
    fs::remove_all(frames);
    const int scale = 1080 / found.width; // the main scene draws at half the screen's size
    for (int row = 0; row < found.height; ++row) {
        const int y = (found.height - 1 - row) * scale;
        if (y < 520) continue; // the panel, which rose meanwhile
        for (int x = 0; x < found.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(row) * found.width + x) * 4;
            int difference = 0;
            for (int c = 0; c < 3; ++c) difference += std::abs(found.rgba[at + c] - bare.rgba[at + c]);
            if (difference < 60) continue;
            box.left = std::min(box.left, x * scale);
            box.right = std::max(box.right, x * scale);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    }
    return box;
}

TEST(PictureTap, TheDrawnPictureIsTheTapTarget) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    const Box picture = DrawnPicture();
    ASSERT_GT(picture.right - picture.left, 300);
    ASSERT_GT(picture.top - picture.bottom, 200);
    const auto tapped = [](int x, int y) {
        const RunResult run = RunZelvane(
            {WriteScenario(kFound + "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\n"),
             "--json"});
        EXPECT_EQ(run.code, 0) << run.err;
        return run.out.find(kPictureOpened) != std::string::npos;
    };
    const int inset = 40, outset = 40;
    const int middleX = (picture.left + picture.right) / 2, middleY = (picture.bottom + picture.top) / 2;
    EXPECT_TRUE(tapped(middleX, middleY));
    EXPECT_TRUE(tapped(picture.left + inset, picture.top - inset));
    EXPECT_TRUE(tapped(picture.right - inset, picture.bottom + inset));
    EXPECT_FALSE(tapped(picture.left - outset, middleY));
    EXPECT_FALSE(tapped(picture.right + outset, middleY));
    EXPECT_FALSE(tapped(middleX, picture.top + outset));
}

} // namespace
