// A content pack names an icon in any of its rich texts (<icon=NAME>) or as an
// image ({icon: NAME}): the run draws it, and a name the icon font lacks stops the
// pack's loading at the line that writes it.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"
#include "platform/render/Image.h"
#include "support/RenderTesting.h"

using namespace RunSupport;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// The film button's caption as the pack's texts give it, drawn once the onboarding is gone.
struct Drawn {
    RunResult run;
    Zelvane::Platform::Render::Image button; // the button's part of the frame
};

Drawn FilmButton(const std::string& caption) {
    const DemoPackCopy pack("icon");
    pack.Replace("texts.yaml", "film: {ru: \"<icon=film> Фильм\", eng: \"<icon=film> Film\"}",
                 "film: {ru: \"" + caption + "\", eng: Film}");
    const fs::path frames = pack.root() / "frames";
    const std::string scenario =
        WriteScenario("start 1\nframes 2\ncall Onboarding CustomSlider.hide\nframes 2\nsnapshot screen\n");
    Drawn drawn{
        RunZelvane({scenario, "--content", pack.root().string(), "--json", "--snapshots", frames.string()}),
        {}};
    if (drawn.run.code != 0) return drawn;
    // The button sits 20 px in and 40 px down from the top-left corner, 200 × 100: half that in the frame.
    const auto frame = Zelvane::Platform::Render::LoadImageFile((frames / "screen.png").string());
    drawn.button = {100, 50, {}};
    for (int y = 20; y < 70; ++y)
        for (int x = 10; x < 110; ++x)
            for (int c = 0; c < 4; ++c)
                drawn.button.rgba.push_back(
                    frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4 + c]);
    return drawn;
}

TEST(PackIcon, AnIconATextNamesIsDrawn) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    const Drawn plain = FilmButton("Фильм");
    const Drawn icon = FilmButton("<icon=film> Фильм");
    for (const Drawn* drawn : {&plain, &icon}) ASSERT_EQ(drawn->run.code, 0) << drawn->run.err;
    EXPECT_TRUE(Events(icon.run.out, "warning").empty()) << icon.run.out;
    // The icon stands before the word: the caption's pixels change.
    EXPECT_GT(Zelvane::Testing::Compare(icon.button.rgba, plain.button.rgba, 48).outlierShare, 0.03);
}

struct MisspeltIcon {
    const char* label;
    const char* file;
    const char* from;
    const char* to;
    const char* expected; // after the file's path
};

void PrintTo(const MisspeltIcon& slip, std::ostream* out) { *out << slip.label; }

class PackIconSlip : public ::testing::TestWithParam<MisspeltIcon> {};

// A name the font lacks stops the pack's loading where it is written, with the closest name.
TEST_P(PackIconSlip, NamesTheFileLineAndTheClosestIcon) {
    const DemoPackCopy pack("icon-slip");
    pack.Replace(GetParam().file, GetParam().from, GetParam().to);
    const RunResult run =
        RunZelvane({WriteScenario("start 1\nframes 2\n"), "--content", pack.root().string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, HasSubstr((pack.root() / GetParam().file).string() + GetParam().expected))
        << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackIconSlip,
    ::testing::Values(
        MisspeltIcon{"InAText", "texts.yaml", "<icon=film> Фильм", "<icon=flim> Фильм",
                     ":12: field 'texts.film.ru': no icon named 'flim' in the icon font (Fork Awesome), "
                     "did you mean 'film'?"},
        MisspeltIcon{
            "InASceneText", "scenes/main.yaml", "<icon=stop>", "<icon=stpo>",
            ":266: field 'objects[11].objects[3].objects[0].components[1].text': no icon named 'stpo' in the "
            "icon font (Fork Awesome), did you mean 'stop'?"},
        MisspeltIcon{
            "AsAnImage", "scenes/main.yaml", "{icon: chevron-up}", "{icon: chevron-upp}",
            ":62: field 'objects[4].objects[0].objects[0].objects[0].components[1].sprite.icon': no icon "
            "named 'chevron-upp' in the icon font (Fork Awesome), did you mean 'chevron-up'?"}));

} // namespace
