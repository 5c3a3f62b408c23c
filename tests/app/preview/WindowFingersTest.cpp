// The window's pointers as the phone's fingers: where window points land on the screen, and
// presses, drags and releases reaching the touch service and the UI frame by frame.
#include "app/preview/WindowFingers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/TouchService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace Zelvane;
using App::WindowFingers;
using App::WindowToScreen;
using Platform::Vector2;

namespace {

struct WindowPoint {
    const char* what;
    Vector2 window;
    int windowWidth, windowHeight;
    Vector2 screen; // of a 1080 x 1920 screen
};

TEST(WindowToScreen, FitsTheScreenInsideTheWindowAndTurnsItsYUp) {
    const WindowPoint cases[] = {
        {"top-left of a half-size window", {0, 0}, 540, 960, {0, 1920}},
        {"bottom-right of a half-size window", {540, 960}, 540, 960, {1080, 0}},
        {"middle of a half-size window", {270, 480}, 540, 960, {540, 960}},
        // 960 x 960: the screen is 540 wide in it, with 210 px of margin each side.
        {"left edge of a square window's picture", {210, 0}, 960, 960, {0, 1920}},
        {"a point in its left margin", {0, 480}, 960, 960, {-420, 960}},
        // 540 x 1200: 120 px of margin above and below.
        {"top edge of a tall window's picture", {270, 120}, 540, 1200, {540, 1920}},
    };
    for (const WindowPoint& c : cases) {
        const Vector2 got = WindowToScreen(c.window, c.windowWidth, c.windowHeight, 1080, 1920);
        EXPECT_NEAR(got.x, c.screen.x, 0.01f) << c.what;
        EXPECT_NEAR(got.y, c.screen.y, 0.01f) << c.what;
    }
}

struct WindowFingersTest : ::testing::Test {
    WindowFingersTest() {
        engine.log().setEchoToStderr(false);
        engine.AddFrameHook(Platform::FramePhase::EarlyUpdate, [this] { fingers.Deliver(); });
        // A button over the lower-left quarter of the screen.
        Platform::SceneObject& object = engine.scene().CreateObject("Button");
        auto& rect = object.AddComponent<Platform::UI::RectTransform>();
        rect.setAnchors({0, 0}, {0.5f, 0.5f});
        object.AddComponent<Platform::UI::Button>().onClick.AddListener([this] { ++clicks; });
    }
    std::vector<Vector2> Touches() {
        std::vector<Vector2> positions;
        for (const auto& touch : engine.GetService<Platform::TouchService>().touches())
            positions.push_back(touch.screenPosition);
        return positions;
    }

    Platform::Engine engine;
    WindowFingers fingers{engine};
    int clicks = 0;
};

TEST_F(WindowFingersTest, AClickQuickerThanAFrameIsAFingerDownInOneFrameAndUpInTheNext) {
    fingers.Press(WindowFingers::Button::First, {200, 300});
    fingers.Release(WindowFingers::Button::First, {200, 300});
    engine.Tick(0.016f);
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{200, 300}));
    EXPECT_EQ(clicks, 0);
    engine.Tick(0.016f);
    EXPECT_TRUE(Touches().empty());
    EXPECT_EQ(clicks, 1); // released over the button it was pressed on
    EXPECT_EQ(fingers.fingersDown(), 0);
}

TEST_F(WindowFingersTest, ADragMovesTheFingerToWhereThePointerEndedInEachFrame) {
    fingers.Press(WindowFingers::Button::First, {900, 1000});
    engine.Tick(0.016f);
    fingers.Move({800, 1000});
    fingers.Move({700, 1010});
    engine.Tick(0.016f);
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{700, 1010}));
    fingers.Release(WindowFingers::Button::First, {700, 1010});
    engine.Tick(0.016f);
    EXPECT_TRUE(Touches().empty());
    EXPECT_EQ(clicks, 0); // pressed and released away from the button
}

TEST_F(WindowFingersTest, TheSecondButtonIsASecondFingerThatFollowsThePointerWithTheFirst) {
    fingers.Press(WindowFingers::Button::First, {500, 500});
    fingers.Press(WindowFingers::Button::Second, {500, 500});
    engine.Tick(0.016f);
    EXPECT_EQ(fingers.fingersDown(), 1); // one press or release a frame
    engine.Tick(0.016f);
    EXPECT_EQ(fingers.fingersDown(), 2);
    fingers.Move({600, 650});
    engine.Tick(0.016f);
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{600, 650}, Vector2{600, 650}));

    fingers.Release(WindowFingers::Button::Second, {600, 650});
    fingers.Release(WindowFingers::Button::Second, {600, 650}); // a second release of a lifted finger
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    EXPECT_EQ(fingers.fingersDown(), 1);
    EXPECT_EQ(Touches().size(), 1u);
}

TEST_F(WindowFingersTest, FingersLiftedFromOutsideAreForgottenAndTheButtonPressesAnew) {
    fingers.Press(WindowFingers::Button::First, {200, 300});
    engine.Tick(0.016f);
    engine.GetService<Platform::TouchService>().SetTouchCount(0, {}); // a scenario's `touches 0`
    fingers.Move({250, 300});
    engine.Tick(0.016f); // no move of a finger that is gone
    fingers.Press(WindowFingers::Button::First, {260, 310});
    engine.Tick(0.016f);
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{260, 310}));
}

} // namespace
