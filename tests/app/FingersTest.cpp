// A scenario's finger is a finger: touch, tap and press reach what a finger on the
// screen reaches at that point, no more (a covered or switched-off button is not
// pressed, and the run says so) and no less (a touch presses what a tap presses).
#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AppSession.h"
#include "app/content/ContentPackLoader.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

using namespace Zelvane::App;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The embankment page found, its panel at rest with its main button's middle at (540, 662).
const char* const kSetUp = "start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 0.5\n"
                           "track added page-01-embankment Tracking at 0 0 0.5\nwait 1\n";
const char* const kPanelRises = "Canvas/Bottom Panel sizeDelta to (0.000, 1400.000)";
const char* const kPicturePage = "Picture Page anchoredPosition.x to 0 over";

// The app in a session of its own, set up as above.
struct FoundPage {
    FoundPage() { Run(kSetUp); }

    void Run(const std::string& text) {
        ScenarioParseState state;
        state.hasScene = [this](int index) { return session.engine().HasScene(index); };
        ScenarioRunner::Run(ScenarioRunner::Parse(text, "f.scn", state), session);
    }
    // The timeline from here on.
    std::string Since(std::size_t mark) const { return out.str().substr(mark); }

    std::unique_ptr<ContentPack> pack =
        ContentPackLoader().Load(std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo");
    std::ostringstream out;
    Timeline timeline{out, TimelineFormat::Text};
    AppSession session{*pack, timeline};
};

struct Gesture {
    const char* what;
    const char* lines;
    bool pressed;
};

TEST(FingersTest, EveryFingerCommandPressesWhatAFingerThereWould) {
    const std::vector<Gesture> gestures = {
        {"touch down and up", "touch down 540 662\nframes 1\ntouch up\nframes 2\n", true},
        {"tap at a point", "tap 540 662\nframes 2\n", true},
        {"tap on the object", "tap \"Canvas/Bottom Panel/Main Button\"\nframes 2\n", true},
        {"press", "press \"Main Button\"\nframes 2\n", true},
        {"a drag that leaves the button",
         "touch down 540 662\nframes 1\ntouch move 900 1500\nframes 1\n"
         "touch up\nframes 2\n",
         false},
        {"a tap beside it", "tap 300 662\nframes 2\n", false},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        FoundPage fresh;
        const std::size_t mark = fresh.out.str().size();
        fresh.Run(gesture.lines);
        if (gesture.pressed)
            EXPECT_THAT(fresh.Since(mark), HasSubstr(kPanelRises));
        else
            EXPECT_THAT(fresh.Since(mark), Not(HasSubstr(kPanelRises)));
        EXPECT_THAT(fresh.Since(mark), Not(HasSubstr("warning")));
    }
}

TEST(FingersTest, ACoveredObjectIsNotTappedAndTheRunSaysSo) {
    FoundPage app;
    // Risen, the panel covers the image target's surface.
    app.Run("press \"Main Button\"\nwait 1\n");
    const std::size_t mark = app.out.str().size();
    app.Run("tap \"Video Surface\"\nwait 1\n");
    EXPECT_THAT(app.Since(mark), Not(HasSubstr(kPicturePage)));
    EXPECT_THAT(app.Since(mark),
                HasSubstr("warning   f.scn:1: tap: 'Image Target/Video "
                          "Surface' is covered by 'Canvas/Bottom Panel' at (540, 1260): not tapped"));
}

TEST(FingersTest, AButtonThatIsNotInteractableIsNotPressedAndTheRunSaysSo) {
    FoundPage app;
    app.session.engine()
        .scene()
        .Find("Main Button")
        ->GetComponent<Zelvane::Platform::UI::Button>()
        ->interactable = false;
    const std::size_t mark = app.out.str().size();
    app.Run("press \"Main Button\"\nframes 2\n");
    EXPECT_THAT(app.Since(mark), Not(HasSubstr(kPanelRises)));
    EXPECT_THAT(app.Since(mark),
                HasSubstr("f.scn:1: press: 'Canvas/Bottom Panel/Main Button' is not interactable: "
                          "not pressed"));
}

} // namespace
