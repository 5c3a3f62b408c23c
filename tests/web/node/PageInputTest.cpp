// The page's fingers and the screen's turn as the app hears them.

#include <gtest/gtest.h>

#include "app/web/PageFingers.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchService.h"
#include "platform/input/web/ScreenOrientation.h"

using Zelvane::App::PageFingers;
using Zelvane::Platform::DeviceOrientation;
using Zelvane::Platform::Engine;
using Zelvane::Platform::TouchService;

// Whole turns are taken off first, so -90 counts as 270 and 450 as 90; an angle between the
// quarter turns, such as 45, falls back to Portrait.
TEST(ScreenOrientation, TheScreensTurnIsHowThePhoneIsHeld) {
    const struct {
        int degrees;
        DeviceOrientation orientation;
    } cases[] = {{0, DeviceOrientation::Portrait},
                 {90, DeviceOrientation::LandscapeLeft},
                 {180, DeviceOrientation::PortraitUpsideDown},
                 {270, DeviceOrientation::LandscapeRight},
                 {-90, DeviceOrientation::LandscapeRight},
                 {450, DeviceOrientation::LandscapeLeft},
                 {45, DeviceOrientation::Portrait}};
    for (const auto& turn : cases)
        EXPECT_EQ(Zelvane::Platform::OrientationOfScreenAngle(turn.degrees), turn.orientation)
            << turn.degrees;
}

class PageFingersTest : public testing::Test {
protected:
    // Counts what the app sees in the TouchService, whereas fingersDown() is PageFingers' own
    // count; the two are checked separately.
    int Fingers() { return static_cast<int>(engine.GetService<TouchService>().touches().size()); }

    // Declared before `fingers`, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    Engine engine;
    PageFingers fingers{engine};
};

// Each Deliver() stands for one frame. The first passes on only pointer 7's Down and leaves
// pointer 9's queued for the next.
TEST_F(PageFingersTest, FingersComingDownTogetherLandAFrameApart) {
    fingers.Add(PageFingers::Kind::Down, 7, {100, 200});
    fingers.Add(PageFingers::Kind::Down, 9, {300, 400});
    fingers.Deliver();
    EXPECT_EQ(Fingers(), 1);
    fingers.Deliver();
    EXPECT_EQ(Fingers(), 2) << "the second finger, in the next frame";
    EXPECT_EQ(fingers.fingersDown(), 2);
}

// Were both events passed on in one Deliver(), the count would go from 0 back to 0 between two
// looks, and the app would miss the tap.
TEST_F(PageFingersTest, ATapQuickerThanAFrameIsDownInOneFrameAndUpInTheNext) {
    fingers.Add(PageFingers::Kind::Down, 1, {10, 10});
    fingers.Add(PageFingers::Kind::Up, 1, {10, 10});
    fingers.Deliver();
    EXPECT_EQ(Fingers(), 1);
    fingers.Deliver();
    EXPECT_EQ(Fingers(), 0);
}

// Moves, unlike a second Down, need no frame each: both moves of pointer 1 are used up in one
// Deliver() and the last position, (30, 35), stands.
TEST_F(PageFingersTest, EachFingerMovesToWhereItWasLastAndUnknownOnesAreIgnored) {
    fingers.Add(PageFingers::Kind::Down, 1, {10, 10});
    fingers.Deliver();
    fingers.Add(PageFingers::Kind::Move, 1, {20, 20});
    fingers.Add(PageFingers::Kind::Move, 1, {30, 35});
    fingers.Add(PageFingers::Kind::Move, 4, {99, 99}); // never came down
    fingers.Add(PageFingers::Kind::Up, 4, {99, 99});
    fingers.Deliver();
    const auto touches = engine.GetService<TouchService>().touches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].screenPosition.x, 30);
    EXPECT_EQ(touches[0].screenPosition.y, 35);
}

// ReleaseAll() empties the service without telling PageFingers, which must notice, or the next
// Down of pointer 1 would look like a finger already held.
TEST_F(PageFingersTest, FingersLiftedByTheAppAreForgotten) {
    fingers.Add(PageFingers::Kind::Down, 1, {10, 10});
    fingers.Deliver();
    engine.GetService<TouchService>().ReleaseAll();
    fingers.Add(PageFingers::Kind::Down, 1, {50, 50});
    fingers.Deliver();
    EXPECT_EQ(Fingers(), 1) << "the same pointer comes down anew";
    EXPECT_EQ(fingers.fingersDown(), 1);
}
