// A scenario's finger is a finger: touch, tap and press reach what a finger on the
// screen reaches at that point, no more (a covered or switched-off button is not
// pressed, and the run says so) and no less (a touch presses what a tap presses).
#include <filesystem>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/content/ContentPackLoader.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/session/AppSession.h"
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

struct Miss {
    const char* what;
    std::function<void(FoundPage&)> before;
    const char* gesture;
    const char* unwanted; // what the gesture would have done
    const char* said;     // the run's one line
};

TEST(FingersTest, AFingerThatCannotReachItsTargetDoesNothingThereAndTheRunSaysSo) {
    const std::vector<Miss> misses = {
        {"a covered object",
         // Risen, the panel covers the image target's surface.
         [](FoundPage& app) { app.Run("press \"Main Button\"\nwait 1\n"); },
         "tap \"Video Surface\"\nwait 1\n", kPicturePage,
         "warning   f.scn:1: tap: 'Image Target/Video Surface' is covered by 'Canvas/Bottom Panel' at (540, "
         "1260): not tapped"},
        {"a button that is not interactable",
         [](FoundPage& app) {
             app.session.engine()
                 .scene()
                 .Find("Main Button")
                 ->GetComponent<Zelvane::Platform::UI::Button>()
                 ->interactable = false;
         },
         "press \"Main Button\"\nframes 2\n", kPanelRises,
         "warning   f.scn:1: press: 'Canvas/Bottom Panel/Main Button' is not interactable: not pressed"},
    };
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.what);
        FoundPage app;
        miss.before(app);
        const std::size_t mark = app.out.str().size();
        app.Run(miss.gesture);
        EXPECT_THAT(app.Since(mark), Not(HasSubstr(miss.unwanted)));
        EXPECT_THAT(app.Since(mark), HasSubstr(miss.said));
    }
}

} // namespace
