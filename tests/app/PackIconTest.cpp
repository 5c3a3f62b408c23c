// A content pack names an icon in any of its rich texts (<icon=NAME>): the run
// draws it on the screen, and a name the icon font lacks is reported on the log.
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
    pack.Replace("texts.yaml", "film: {ru: Фильм, eng: Film}", "film: {ru: \"" + caption + "\", eng: Film}");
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

TEST(PackIcon, AnIconATextNamesIsDrawnAndOneTheFontLacksIsReported) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    const Drawn plain = FilmButton("Фильм");
    const Drawn icon = FilmButton("<icon=film> Фильм");
    const Drawn misspelt = FilmButton("<icon=flim> Фильм");
    const Drawn spaced = FilmButton(" Фильм"); // the misspelt caption without its icon
    for (const Drawn* drawn : {&plain, &icon, &misspelt, &spaced})
        ASSERT_EQ(drawn->run.code, 0) << drawn->run.err;

    EXPECT_TRUE(Events(icon.run.out, "warning").empty()) << icon.run.out;
    const auto warnings = Events(misspelt.run.out, "warning");
    ASSERT_EQ(warnings.size(), 1u) << misspelt.run.out;
    EXPECT_THAT(warnings[0], HasSubstr("no icon named 'flim' in the icon font (Fork Awesome)"));
    EXPECT_THAT(warnings[0], HasSubstr("in Controls Canvas/Watch Film/Caption"));
    // The icon stands before the word: the caption's pixels change; the missing one draws nothing.
    EXPECT_GT(Zelvane::Testing::Compare(icon.button.rgba, plain.button.rgba, 48).outlierShare, 0.03);
    EXPECT_LT(Zelvane::Testing::Compare(misspelt.button.rgba, spaced.button.rgba, 48).outlierShare, 0.001);
}

} // namespace
