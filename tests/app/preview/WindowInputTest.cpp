// SDL's events as the window gets them, made by hand: mouse buttons and touch
// screen fingers become the phone's fingers, the copies SDL makes of one as the
// other are not counted twice, and the display's turns turn the device.
#include "app/preview/WindowInput.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/TouchService.h"

using namespace Zelvane;
using App::WindowFingers;
using App::WindowInput;
using App::WindowLayout;
using Platform::DeviceOrientation;
using Platform::Vector2;

namespace {

// A 540 x 960 window showing the 1080 x 1920 screen at half size.
constexpr WindowLayout kLayout{540, 960, 1080, 1920, 0};
// Stands for a real touch screen: it need only differ from SDL_MOUSE_TOUCHID, the id SDL gives to
// touches it makes from the mouse.
constexpr SDL_TouchID kTouchScreen = 7;

// A touch event gives x and y as fractions of the window from 0 to 1, with y running down.
// SDL_Event is a union whose members all begin with the type, so setting it through tfinger sets
// event.type as well.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = kTouchScreen) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Mouse events give whole window pixels, not fractions. A which of 0 is an ordinary mouse here,
// while SDL_TOUCH_MOUSEID marks a copy made from a finger.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.button.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// The new orientation travels in data1. Display 0 is the one these tests treat as the window's
// own.
SDL_Event DisplayTurned(int orientation, Uint32 display = 0) {
    SDL_Event event{};
    event.display.type = SDL_DISPLAYEVENT;
    event.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    event.display.display = display;
    event.display.data1 = orientation;
    return event;
}

// Leads hand-made events along the whole path: input turns them into presses, moves and releases,
// fingers queues these, and the engine's frames bring them to the touch service. The engine is
// declared first because the other two are built from it, and so it is also destroyed last.
struct WindowInputTest : ::testing::Test {
    WindowInputTest() {
        engine.log().setEchoToStderr(false);
        // Ticking alone delivers nothing: this hook hands the queued presses and releases over at
        // the start of each frame.
        engine.AddFrameHook(Platform::FramePhase::EarlyUpdate, [this] { fingers.Deliver(); });
    }
    // Applies the events, then runs frames until every press and release is delivered.
    void Feed(std::initializer_list<SDL_Event> events) {
        // Apply must answer true even for events that make no finger, such as SDL's copies or the
        // middle button. The answer says that the event is of a kind dealt with here, not that it
        // had an effect.
        for (const SDL_Event& event : events) EXPECT_TRUE(input.Apply(event, kLayout));
        // One press or release is delivered a frame, and the tests feed at most three events at a
        // time, so eight frames leave room to spare.
        for (int frame = 0; frame < 8; ++frame) engine.Tick(0.016f);
    }
    std::vector<Vector2> Touches() {
        std::vector<Vector2> positions;
        for (const auto& touch : engine.GetService<Platform::TouchService>().touches())
            positions.push_back(touch.screenPosition);
        return positions;
    }
    DeviceOrientation Orientation() {
        return engine.GetService<Platform::DeviceOrientationService>().orientation();
    }

    Platform::Engine engine;
    WindowFingers fingers{engine};
    WindowInput input{fingers, engine.GetService<Platform::DeviceOrientationService>()};
};

TEST_F(WindowInputTest, EachFingerOfATouchScreenIsAFingerOfThePhoneAtItsPointOfTheWindow) {
    // Fractions of the window: a quarter across, a quarter down is (270, 1440) on the screen.
    Feed({Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 12, 0.75f, 0.5f),
          Finger(SDL_FINGERDOWN, 13, 0.5f, 1.0f)});
    // Screen y is 1920 less the fraction of 1920, since the window's y runs down and the screen's
    // runs up. The third finger, at 1.0, lands on 0, the bottom edge.
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{270, 1440}, Vector2{810, 960}, Vector2{540, 0}));
    EXPECT_EQ(fingers.fingersDown(), 3);

    // Each finger moves on its own; the last move of a frame is where it is.
    Feed({Finger(SDL_FINGERMOTION, 12, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 11, 0.0f, 0.0f),
          Finger(SDL_FINGERMOTION, 12, 0.6f, 0.5f)});
    // Touches keep the order they were pressed in, not the order of the moves. Finger 12 moved
    // twice and ends at 0.6 of 1080, which is 648.
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{0, 1920}, Vector2{648, 960}, Vector2{540, 0}));

    Feed({Finger(SDL_FINGERUP, 12, 0.6f, 0.5f)});
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{0, 1920}, Vector2{540, 0}));
    // The second lift of finger 13 finds no such finger and must change nothing, so the count ends
    // at 0.
    Feed({Finger(SDL_FINGERUP, 11, 0, 0), Finger(SDL_FINGERUP, 13, 0, 0), Finger(SDL_FINGERUP, 13, 0, 0)});
    EXPECT_TRUE(Touches().empty());
    EXPECT_EQ(fingers.fingersDown(), 0);
}

TEST_F(WindowInputTest, TheMouseAndATouchScreenAreFingersSideBySide) {
    Feed(
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    EXPECT_EQ(fingers.fingersDown(), 2);
    // The mouse's move leaves the touch screen's finger where it is.
    Feed({MouseMotion(200, 200)});
    // Window point (200, 200) doubles to (400, 400) at this half size, and turning y gives 1920 -
    // 400 = 1520.
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{400, 1520}, Vector2{540, 960}));
    Feed({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 200)});
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{540, 960}));
}

TEST_F(WindowInputTest, TheCopiesSdlMakesOfAFingerAsTheMouseAndOfTheMouseAsAFingerAreNotCountedTwice) {
    // The copies are told apart by their device id alone. The copied press lies on the finger's
    // own point, so only the number of touches gives it away, while the copied move, if it were
    // followed, would put a touch at x 600.
    Feed({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID),
          MouseMotion(300, 480, SDL_TOUCH_MOUSEID)});
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{540, 960}));

    // Now the other way round: the mouse is the real pointer and the touch with SDL_MOUSE_TOUCHID
    // its copy. The finger is lifted first, so the one touch left must be the mouse's.
    Feed({Finger(SDL_FINGERUP, 5, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0),
          Finger(SDL_FINGERDOWN, 0, 0, 0, SDL_MOUSE_TOUCHID)});
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{0, 1920}));
}

TEST_F(WindowInputTest, OnlyTheLeftAndRightButtonsAreFingers) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 20)});
    // The right button's (20, 20) becomes (40, 1880), and nothing appears at (20, 1900), where the
    // middle button was pressed.
    EXPECT_THAT(Touches(), ::testing::ElementsAre(Vector2{40, 1880}));
}

TEST_F(WindowInputTest, TheDisplaysTurnsTurnTheDeviceWhereSdlKnowsThem) {
    const struct {
        int sdl;
        DeviceOrientation device;
    } turns[] = {
        {SDL_ORIENTATION_LANDSCAPE, DeviceOrientation::LandscapeLeft},
        {SDL_ORIENTATION_PORTRAIT_FLIPPED, DeviceOrientation::PortraitUpsideDown},
        {SDL_ORIENTATION_LANDSCAPE_FLIPPED, DeviceOrientation::LandscapeRight},
        {SDL_ORIENTATION_UNKNOWN, DeviceOrientation::LandscapeRight}, // unknown leaves it as it was
        {SDL_ORIENTATION_PORTRAIT, DeviceOrientation::Portrait},
    };
    // The rows act on one device in turn, so their order matters: the unknown row expects what the
    // row before it left behind. The last row leaves the device at Portrait, which the check after
    // the loop relies on.
    for (const auto& turn : turns) {
        EXPECT_TRUE(input.Apply(DisplayTurned(turn.sdl), kLayout));
        EXPECT_EQ(Orientation(), turn.device) << "SDL orientation " << turn.sdl;
    }
    // Another display's turn is not this window's.
    EXPECT_TRUE(input.Apply(DisplayTurned(SDL_ORIENTATION_LANDSCAPE, 1), kLayout));
    // Had the turn of display 1 been taken, the device would now be at LandscapeLeft.
    EXPECT_EQ(Orientation(), DeviceOrientation::Portrait);
}

TEST_F(WindowInputTest, OtherEventsAreLeftToTheWindow) {
    // A false answer tells the window to deal with the event itself. The type is all that is set,
    // as it alone decides this.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_QUIT, SDL_WINDOWEVENT}) {
        SDL_Event event{};
        event.type = type;
        EXPECT_FALSE(input.Apply(event, kLayout)) << type;
    }
}

} // namespace
