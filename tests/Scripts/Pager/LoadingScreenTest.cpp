/*
 * Ticks an engine by hand to check a scene loader, the progress widget it drives and two small
 * scene components. The loader tests register a loading scene (index 0) and a main scene (index 1)
 * and record the frame in which the main scene arrives, while the widget tests write values
 * straight to a widget in the engine's own scene. A written value can be read back at once through
 * CurrentValue(), but the text, the ring and the fades are checked after frames have been ticked.
 * At the default 0.05 s a frame, 20 frames make one second.
 */
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Scripts/AsyncSceneLoader.h"
#include "Scripts/ProgressBar/RadialProgress.h"
#include "Scripts/Scenecontroller.h"
#include "Scripts/ScrollControll.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using Zelvane::Calendar::AsyncSceneLoader;
using Zelvane::Calendar::RadialProgress;
using Zelvane::Calendar::Scenecontroller;
using Zelvane::Calendar::ScrollControll;

namespace {

// The progress widget as the loading scene wires it: under a "Loading screen"
// parent, with its ring, percentage text, background, circle and caption.
struct ProgressWidget {
    ProgressWidget(Scene& scene, float textTweenDuration = 0) {
        parent = &scene.CreateObject("Loading screen");
        // Created inactive and switched on as the last step, so the widget's references and tween
        // settings are in place before it first becomes active.
        SceneObject& object = scene.CreateObject("Progress", parent, false);
        widget = &object.AddComponent<RadialProgress>();
        widget->fillImage = &scene.CreateObject("Ring", &object).AddComponent<UI::Image>();
        // The ring starts empty, so the fill expected after a given number of frames can be worked
        // out from zero.
        widget->fillImage->setFillAmount(0);
        widget->displayText = &scene.CreateObject("Percent", &object).AddComponent<UI::RichTextLabel>();
        widget->background = &scene.CreateObject("Background", &object).AddComponent<UI::Image>();
        widget->circle = &scene.CreateObject("Circle", &object).AddComponent<UI::Image>();
        widget->loadingText = &scene.CreateObject("Caption", &object).AddComponent<UI::RichTextLabel>();
        widget->textTweenDuration = textTweenDuration;
        widget->textEaseType = Tweening::Ease::Linear;
        // The callback holds this object's address, so a ProgressWidget must stay where it was
        // built. The fixture therefore constructs it in place with emplace().
        widget->onProgressComplete.AddAuthoredCallback([this] { ++completions; });
        object.SetActive(true);
    }
    SceneObject* parent = nullptr;
    RadialProgress* widget = nullptr;
    int completions = 0;
};

struct LoadingScreenTest : ::testing::Test {
    LoadingScreenTest() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry.message); });
        // LoadScene(0) has run this builder by the time it returns: a test calls
        // loader->SetComplete() right after it, without a tick between.
        engine.RegisterScene(0, "Loading", [this](Scene& scene) {
            progress.emplace(scene);
            loader = &scene.CreateObject("Loader").AddComponent<AsyncSceneLoader>();
            loader->progressBar = progress->widget;
        });
        engine.RegisterScene(1, "Main", [](Scene& scene) { scene.CreateObject("World"); });
        // Stays empty until scene 1 has loaded, so the optional also tells whether the hand-over
        // happened at all.
        engine.sceneLoaded.Subscribe([this](Scene& scene) {
            if (scene.buildIndex() == 1) mainSceneFrame = engine.time().frameCount;
        });
    }

    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) engine.Tick(dt);
    }

    std::vector<std::string> log;
    std::optional<ProgressWidget> progress;
    // Belongs to the loading scene, as does the widget in `progress`; neither may be used once the
    // main scene has replaced it.
    AsyncSceneLoader* loader = nullptr;
    std::optional<long> mainSceneFrame;
    Engine engine; // last: its teardown may still reach the fields above
};

TEST_F(LoadingScreenTest, WithoutSetCompleteTheLoadingScreenStaysAtNinetyPercent) {
    engine.LoadScene(0);
    // Ten seconds, far longer than the wait and the load need, so the value seen is a lasting hold
    // and not a passing one.
    Frames(200);
    EXPECT_EQ(engine.scene().name(), "Loading");
    EXPECT_FLOAT_EQ(progress->widget->CurrentValue(), 90);
    EXPECT_EQ(progress->widget->displayText->text(), "90%");
    // Compared with a tolerance because the ring closes a fraction of the gap each frame and only
    // approaches 0.9.
    EXPECT_NEAR(progress->widget->fillImage->fillAmount(), 0.9f, 1e-4);
    EXPECT_THAT(log, ElementsAre("Pro :0")) << "logged once, when the load starts";
    EXPECT_EQ(progress->completions, 0);
}

TEST_F(LoadingScreenTest, SetCompleteBeforeTheLoadHandsOverTheFrameAfterItReachesTheHold) {
    engine.LoadScene(0);
    loader->SetComplete();
    std::optional<long> heldFrame;
    // Ticks one frame at a time to catch the exact frame of each event. The limit of 100 frames
    // ends the loop if the hand-over never comes.
    for (int i = 0; i < 100 && !mainSceneFrame; ++i) {
        Frames(1);
        // The scene index is tested before the widget is read, because the widget goes away with
        // the loading scene.
        if (!heldFrame && engine.scene().buildIndex() == 0 && progress->widget->CurrentValue() >= 90)
            heldFrame = engine.time().frameCount;
    }
    ASSERT_TRUE(heldFrame);
    ASSERT_TRUE(mainSceneFrame);
    EXPECT_EQ(*mainSceneFrame, *heldFrame + 1);
    EXPECT_EQ(engine.scene().name(), "Main");
    // 1 s of waiting at 0.05 s a frame, then a load of 0.25 s.
    EXPECT_GE(*heldFrame, 20 + 5);
}

TEST_F(LoadingScreenTest, SetCompleteWhileHeldHandsOverWithinAFrame) {
    engine.LoadScene(0);
    // Three seconds, well past the 25 frames that waiting and loading take at the least, so the
    // loader is already holding when SetComplete() is called.
    Frames(60);
    ASSERT_EQ(engine.scene().name(), "Loading");
    loader->SetComplete();
    const long calledAt = engine.time().frameCount;
    Frames(2);
    ASSERT_TRUE(mainSceneFrame);
    // Accepts the hand-over in either of the two frames ticked after the call.
    EXPECT_LE(*mainSceneFrame, calledAt + 2);
    EXPECT_EQ(engine.scene().name(), "Main");
    EXPECT_EQ(engine.scene().Find("Loader"), nullptr);
}

struct RadialFillTest : ::testing::Test {
    RadialFillTest() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry.message); });
    }
    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) engine.Tick(dt);
    }
    // Declared before the engine and so destroyed after it, which lets the subscription still
    // write here during the engine's teardown.
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(RadialFillTest, WritesAreClampedAndTheTextShowsWholePercentages) {
    struct Case {
        float written, value;
        const char* text;
    };
    ProgressWidget progress(engine.scene());
    Frames(1);
    // -5 is clamped to 0, and the text rounds to the nearest whole number: 45.4 gives 45% and 45.5
    // gives 46%, while CurrentValue() keeps the fraction.
    for (const Case& c : {Case{-5, 0, "0%"}, Case{45.4f, 45.4f, "45%"}, Case{45.5f, 45.5f, "46%"},
                          Case{99.6f, 99.6f, "100%"}}) {
        progress.widget->setCurrentValue(c.written);
        EXPECT_FLOAT_EQ(progress.widget->CurrentValue(), c.value) << c.written;
        Frames(1);
        EXPECT_EQ(progress.widget->displayText->text(), c.text) << c.written;
    }
    // The last case showed "100%" for 99.6, yet nothing completed: completion depends on the
    // value, not on the rounded text.
    EXPECT_EQ(progress.completions, 0);
}

TEST_F(RadialFillTest, TheRingClosesATenthOfTheGapEachFrame) {
    ProgressWidget progress(engine.scene());
    Frames(1);
    // The target fill is 0.5. The first frame adds a tenth of 0.5, giving 0.05; the second adds a
    // tenth of the remaining 0.45, giving 0.095.
    progress.widget->setCurrentValue(50);
    Frames(1);
    EXPECT_NEAR(progress.widget->fillImage->fillAmount(), 0.05f, 1e-6);
    Frames(1);
    EXPECT_NEAR(progress.widget->fillImage->fillAmount(), 0.095f, 1e-6);
}

TEST_F(RadialFillTest, TheTextTweenCountsUpOverItsDuration) {
    ProgressWidget progress(engine.scene(), 1);
    Frames(1);
    progress.widget->setCurrentValue(80);
    // Ten frames are 0.5 s, half of the one-second linear tween, so the text has counted to half
    // of 80.
    Frames(10);
    EXPECT_EQ(progress.widget->displayText->text(), "40%");
    Frames(10);
    EXPECT_EQ(progress.widget->displayText->text(), "80%");
}

TEST_F(RadialFillTest, DrivenToItsMaximumTheWidgetCompletesFadesAndSwitchesOffItsParent) {
    ProgressWidget progress(engine.scene());
    Frames(1);
    // Clamped to 100, and the clamped value counts as reaching the maximum, so completion follows
    // as it would for a write of exactly 100.
    progress.widget->setCurrentValue(150);
    EXPECT_FLOAT_EQ(progress.widget->CurrentValue(), 100);
    Frames(1);
    EXPECT_EQ(progress.widget->displayText->text(), "100%");
    EXPECT_EQ(progress.completions, 1);
    EXPECT_THAT(log, ElementsAre("Progress Complete TOTALLY"));

    // Half a second into the fades. The expected alpha is (1 - 0.5) squared, or 0.25, where a
    // linear fade would stand at 0.5.
    Frames(10);
    // Half-way through the one-second fades (the library's default ease).
    EXPECT_NEAR(progress.widget->background->alpha(), 0.25f, 1e-5);
    EXPECT_NEAR(progress.widget->displayText->alpha(), 0.25f, 1e-5);
    EXPECT_TRUE(progress.parent->activeSelf());
    Frames(10);
    EXPECT_EQ(progress.widget->background->alpha(), 0);
    EXPECT_EQ(progress.widget->circle->alpha(), 0);
    EXPECT_EQ(progress.widget->loadingText->alpha(), 0);
    EXPECT_EQ(progress.widget->displayText->alpha(), 0);
    // The parent is still active half-way through and goes off only once the fades have ended.
    EXPECT_FALSE(progress.parent->activeSelf());
}

TEST_F(RadialFillTest, EveryWriteOfTheMaximumCompletesOnce) {
    ProgressWidget progress(engine.scene());
    Frames(1);
    progress.widget->setCurrentValue(100);
    progress.widget->setCurrentValue(100);
    // A lower value written before the next frame neither adds a completion nor takes back the two
    // already earned.
    progress.widget->setCurrentValue(99.9f);
    Frames(1);
    EXPECT_EQ(progress.completions, 2);
}

TEST_F(RadialFillTest, RingFillsCompletelyAfterAWriteAboveTheMaximum) {
    ProgressWidget progress(engine.scene());
    Frames(1);
    progress.widget->setCurrentValue(150);
    // Short frames, so the ring closes within the second the widget takes to fade out.
    Frames(200, 0.004f);
    EXPECT_TRUE(progress.parent->activeSelf());
    EXPECT_NEAR(progress.widget->fillImage->fillAmount(), 1, 1e-5);
}

TEST(ScenecontrollerTest, HalvesTheRenderBuffersWhenCreatedAndKeepsTheScreenAwakeFromTheFirstFrame) {
    Engine engine;
    engine.log().setEchoToStderr(false);
    Scenecontroller& controller = engine.scene().CreateObject("Scene").AddComponent<Scenecontroller>();
    EXPECT_EQ(engine.screen().renderWidthScale(), 0.5f);
    EXPECT_EQ(engine.screen().renderHeightScale(), 0.5f);
    // The buffers are scaled as soon as the component is added, but the sleep timeout changes only
    // with the first tick, so it is checked on both sides of it.
    EXPECT_NE(engine.screen().sleepTimeout(), Screen::kNeverSleep);
    engine.Tick(0.016f);
    EXPECT_EQ(engine.screen().sleepTimeout(), -1);
    EXPECT_FALSE(engine.quitRequested());
    controller.Quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(ScrollControllTest, RecentresItsContentWheneverItIsEnabled) {
    Engine engine;
    engine.log().setEchoToStderr(false);
    // Inactive at first, so that the size and an off-centre position are set before the component
    // is enabled for the first time.
    SceneObject& object = engine.scene().CreateObject("Scroll content", nullptr, false);
    UI::RectTransform& rect = object.AddComponent<UI::RectTransform>();
    rect.setSizeDelta({600, 1400});
    rect.setAnchoredPosition({35, 120});
    object.AddComponent<ScrollControll>();
    object.SetActive(true);
    // Half of the 1400 height, negated, with x reset to 0. The earlier position has no influence
    // on the result.
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{0, -700}));

    rect.setAnchoredPosition({10, 300});
    // Switching off and on again without a tick between is enough to recentre, so the work belongs
    // to enabling and not to a frame step.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{0, -700}));
}

} // namespace
