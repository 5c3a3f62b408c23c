// The legacy menu as a person sees it: every button carries its caption in the language
// chosen, drawn on it; the picture panel has its own dark background, shows the
// biography on the screen, keeps the picture's proportions and a placeholder portrait.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"
#include "platform/render/Image.h"
#include "support/RenderTesting.h"

using namespace RunSupport;
using Zelvane::Platform::Render::Image;

namespace {

namespace fs = std::filesystem;

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool Holds(const Rect& inner) const {
        return inner.x >= x - 1e-3 && inner.y >= y - 1e-3 && inner.x + inner.width <= x + width + 1e-3 &&
               inner.y + inner.height <= y + height + 1e-3;
    }
};

struct Widget {
    Rect rect;
    std::string text;
};

// The widget of that exact path in the last snapshot of a --json timeline.
std::optional<Widget> Listed(const std::string& timeline, const std::string& path) {
    static const std::regex row(
        "\"path\":\"([^\"]*)\",\"rect\":\\[([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)\\],"
        "\"alpha\":[0-9.]+,\"text\":\"([^\"]*)\"");
    std::optional<Widget> found;
    for (const std::string& line : Events(timeline, "widget"))
        if (std::smatch match; std::regex_search(line, match, row) && match[1] == path)
            found =
                Widget{{std::stod(match[2]), std::stod(match[3]), std::stod(match[4]), std::stod(match[5])},
                       match[6]};
    return found;
}

// A pixel of a full-size legacy frame at screen coordinates (origin bottom-left).
const std::uint8_t* At(const Image& frame, double x, double y) {
    const int column = static_cast<int>(x), row = frame.height - 1 - static_cast<int>(y);
    return &frame.rgba[(static_cast<std::size_t>(row) * frame.width + column) * 4];
}
bool Light(const std::uint8_t* p) { return std::min({p[0], p[1], p[2]}) > 200; }

// The share of light pixels in a rectangle of the frame.
double LightShare(const Image& frame, const Rect& rect) {
    int light = 0, all = 0;
    for (double y = rect.y + 1; y < rect.y + rect.height - 1; y += 1)
        for (double x = rect.x + 1; x < rect.x + rect.width - 1; x += 1, ++all)
            light += Light(At(frame, x, y));
    return all ? double(light) / all : 0;
}

struct Drawn {
    RunResult run;
    Image frame;
};

Drawn RunLegacy(const std::string& scenario) {
    const fs::path frames = fs::temp_directory_path() / ("zelvane-legacy-look-" + std::to_string(::getpid()));
    fs::remove_all(frames);
    Drawn drawn{
        RunZelvane({WriteScenario(scenario + "snapshot shot\n"), "--json", "--snapshots", frames.string()}),
        {}};
    if (drawn.run.code == 0 && fs::exists(frames / "shot.png"))
        drawn.frame = Zelvane::Platform::Render::LoadImageFile((frames / "shot.png").string());
    fs::remove_all(frames);
    return drawn;
}

struct Caption {
    const char* button;
    const char* caption; // the label under it
    const char* russian;
    const char* english;
};

const std::vector<Caption> kMenuCaptions = {
    {"Canvas/Menu0/Scan", "menu Label 1", "Сканер", "Scanner"},
    {"Canvas/Menu0/OpenMenu1", "menu Label 2", "Картины", "Pictures"},
    {"Canvas/Menu0/OpenMenu2", "Caption", "Художники", "Artists"},
    {"Canvas/Menu0/OpenMenu3", "menu Label 3", "О календаре", "About"},
    {"Canvas/Menu0/LangRu", "Caption", "Русский", "Русский"},
    {"Canvas/Menu0/LangEng", "Caption", "English", "English"},
};

class LegacyCaptions : public ::testing::TestWithParam<bool> {};

TEST_P(LegacyCaptions, EveryButtonCarriesItsCaptionInTheLanguageChosen) {
    const bool english = GetParam();
    const std::string start = "language English\nstart 2\nframes 2\n";
    const Drawn menu = RunLegacy(start + (english ? "press LangEng\nframes 2\n" : ""));
    ASSERT_EQ(menu.run.code, 0) << menu.run.err;
    for (const Caption& c : kMenuCaptions) {
        const auto button = Listed(menu.run.out, c.button);
        const auto label = Listed(menu.run.out, std::string(c.button) + "/" + c.caption);
        ASSERT_TRUE(button && label) << c.button;
        EXPECT_EQ(label->text, english ? c.english : c.russian) << c.button;
        EXPECT_TRUE(button->rect.Holds(label->rect)) << c.button;
        // Drawn on the button: its light letters on its blue.
        if (menu.frame.rgba.empty()) continue;
        const double share = LightShare(menu.frame, button->rect);
        EXPECT_GT(share, 0.005) << c.button << ": no caption drawn";
        EXPECT_LT(share, 0.5) << c.button << ": no button under the caption";
    }

    const Drawn list =
        RunLegacy(start + (english ? "press LangEng\nframes 2\n" : "") + "press OpenMenu1\nwait 0.5\n");
    ASSERT_EQ(list.run.code, 0) << list.run.err;
    const auto back = Listed(list.run.out, "Canvas/Menu1/Back1/Caption");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, english ? "Back" : "Назад");
    const auto number = Listed(list.run.out, "Canvas/Menu1/Picture12/Number");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text, "12");
}

INSTANTIATE_TEST_SUITE_P(Table, LegacyCaptions, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Russian"; });

TEST(LegacyPicturePanel, ShowsTheBiographyOnItsOwnBackgroundWithThePictureInProportion) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    const Drawn panel = RunLegacy("start 2\nframes 2\npress OpenMenu1\nwait 0.5\npress Picture5\nwait 1\n");
    ASSERT_EQ(panel.run.code, 0) << panel.run.err;
    ASSERT_EQ(panel.frame.height, 1920);

    // The biography is on the screen, written, and on the panel's dark ground.
    const auto biography = Listed(panel.run.out, "Canvas/BottomMenu/Artist Description");
    ASSERT_TRUE(biography);
    EXPECT_THAT(biography->text, ::testing::HasSubstr("зимние дворы"));
    EXPECT_TRUE((Rect{0, 0, 1080, 1920}).Holds(biography->rect));
    const double written = LightShare(panel.frame, biography->rect);
    EXPECT_GT(written, 0.02);
    EXPECT_LT(written, 0.4);

    // The close button's cross is drawn on it.
    const auto close = Listed(panel.run.out, "Canvas/BottomMenu/PanelClose");
    ASSERT_TRUE(close);
    EXPECT_GT(LightShare(panel.frame, close->rect), 0.05);

    // The picture (192 × 128) fills the height of its 1,040 × 400 rectangle, centred, at 3:2:
    // a row through its sky, lighter than the panel, is 600 px wide.
    const auto picture = Listed(panel.run.out, "Canvas/BottomMenu/Picture Image");
    ASSERT_TRUE(picture);
    const std::uint8_t* ground = At(panel.frame, 30, picture->rect.y + 380);
    int drawnColumns = 0;
    for (int x = 0; x < 1080; ++x) {
        const std::uint8_t* p = At(panel.frame, x, picture->rect.y + 380);
        drawnColumns +=
            std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 30;
    }
    EXPECT_NEAR(drawnColumns, 600, 8);
}

TEST(LegacyPicturePanel, APortraitNotGivenShowsAPlaceholder) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    // In English the menu sets no portrait.
    const Drawn panel = RunLegacy("start 2\nframes 2\npress LangEng\nframes 2\npress OpenMenu1\nwait 0.5\n"
                                  "press Picture5\nwait 1\n");
    ASSERT_EQ(panel.run.code, 0) << panel.run.err;
    const auto portrait = Listed(panel.run.out, "Canvas/BottomMenu/Portrait");
    ASSERT_TRUE(portrait);
    // A figure drawn in light strokes, not an empty square of colour.
    const double share = LightShare(panel.frame, portrait->rect);
    EXPECT_GT(share, 0.15);
    EXPECT_LT(share, 0.8);
}

} // namespace
