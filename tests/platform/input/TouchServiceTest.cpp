/*
 * Feeds fingers and mouse actions in by direct calls and reads them back through both the touch
 * service and the older input interface. The two are services of one engine, so a finger put down
 * through the first has to show up in the second. No test ticks the engine, so an effect must be
 * visible as soon as the call returns.
 */
#include "platform/input/TouchService.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/input/LegacyInput.h"
#include "platform/input/Mouse.h"

using namespace Zelvane::Platform;

namespace {

std::vector<int> Ids(std::span<const Touch> touches) {
    std::vector<int> ids;
    for (const Touch& touch : touches) ids.push_back(touch.touchId);
    return ids;
}

struct TouchServiceTest : ::testing::Test {
    TouchServiceTest() { engine.log().setEchoToStderr(false); }
    Engine engine;
    // The engine must be declared before these references, because members are initialised in
    // declaration order and both are fetched from it.
    TouchService& touches = engine.GetService<TouchService>();
    LegacyInput& legacy = engine.GetService<LegacyInput>();
};

TEST_F(TouchServiceTest, ActiveTouchesAreReportedOnlyWhileTrackingIsOn) {
    const int finger = touches.TouchDown({10, 20});
    EXPECT_TRUE(touches.activeTouches().empty());
    EXPECT_EQ(legacy.touchCount(), 1) << "the older interface sees every finger";

    touches.EnableTracking();
    // The finger came down before tracking was switched on and is reported all the same.
    ASSERT_EQ(touches.activeTouches().size(), 1u);
    EXPECT_EQ(touches.activeTouches()[0].touchId, finger);
    EXPECT_EQ(touches.activeTouches()[0].screenPosition, (Vector2{10, 20}));

    touches.DisableTracking();
    EXPECT_TRUE(touches.activeTouches().empty());
}

TEST_F(TouchServiceTest, FingersKeepTheOrderTheyCameDownInAndALiftedOneIsGoneAtOnce) {
    touches.EnableTracking();
    int changes = 0;
    touches.changed.Subscribe([&] { ++changes; });
    const int a = touches.TouchDown({1, 1});
    const int b = touches.TouchDown({2, 2});
    const int c = touches.TouchDown({3, 3});
    touches.TouchMove(b, {20, 25});
    touches.TouchUp(a);
    EXPECT_THAT(Ids(touches.activeTouches()), ::testing::ElementsAre(b, c));
    EXPECT_EQ(legacy.GetTouch(0).screenPosition, (Vector2{20, 25})) << "the first finger is now b";
    // Three fingers down, one move and one lift: one notification for each call.
    EXPECT_EQ(changes, 5);

    // Ids are never reused.
    const int d = touches.TouchDown({4, 4});
    EXPECT_GT(d, c);
}

TEST_F(TouchServiceTest, TouchCountLiftsTheLatestFingersOrAddsNewOnes) {
    const int first = touches.TouchDown({5, 5});
    // One finger is already down, so two are added at the given position and the first keeps its
    // id.
    touches.SetTouchCount(3, {50, 60});
    ASSERT_EQ(legacy.touchCount(), 3);
    EXPECT_EQ(legacy.GetTouch(0).touchId, first);
    EXPECT_EQ(legacy.GetTouch(2).screenPosition, (Vector2{50, 60}));
    // Going from three to one lifts the two newest, leaving the finger that came down first.
    touches.SetTouchCount(1, {});
    EXPECT_THAT(Ids(touches.touches()), ::testing::ElementsAre(first));
    touches.ReleaseAll();
    EXPECT_EQ(legacy.touchCount(), 0);
}

TEST_F(TouchServiceTest, UnknownFingersNegativeCountsAndMissingIndicesFail) {
    const int finger = touches.TouchDown({1, 1});
    touches.TouchUp(finger);
    // Caught by hand rather than with EXPECT_THROW, because the name of the offending parameter is
    // checked too.
    try {
        touches.TouchMove(finger, {2, 2});
        FAIL() << "moved a lifted finger";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "touchId");
    }
    EXPECT_THROW(touches.TouchUp(finger), ArgumentException);
    EXPECT_THROW(touches.SetTouchCount(-1, {}), ArgumentOutOfRangeException);
    try {
        // The only finger has been lifted, so even index 0 is out of range.
        legacy.GetTouch(0);
        FAIL() << "read a finger that is not there";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "index");
    }
}

TEST_F(TouchServiceTest, TheOlderInterfaceReportsTheLeftMouseButtonAsButtonZero) {
    Mouse& mouse = engine.GetService<Mouse>();
    mouse.Press({100, 200});
    EXPECT_TRUE(legacy.GetMouseButton(0));
    EXPECT_FALSE(legacy.GetMouseButton(1));
    mouse.MoveTo({150, 250});
    EXPECT_EQ(legacy.mousePosition(), (Vector2{150, 250}));
    mouse.Release();
    EXPECT_FALSE(legacy.GetMouseButton(0));
    // Releasing the button leaves the pointer at its last position.
    EXPECT_EQ(legacy.mousePosition(), (Vector2{150, 250}));
}

} // namespace
