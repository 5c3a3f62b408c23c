/*
 * Translates SDL events into finger and orientation changes. Mouse and touch events become points
 * on the phone's screen and go to the window's fingers, while a turn of the display goes to the
 * orientation. The layout passed with each event supplies the sizes for the conversion and the
 * display to listen to.
 */
#include "app/preview/WindowInput.h"

#include <SDL.h>

namespace Zelvane::App {

using Platform::DeviceOrientation;
using Platform::Vector2;

std::optional<DeviceOrientation> DeviceOrientationOfDisplay(int sdlOrientation) {
    switch (sdlOrientation) {
    case SDL_ORIENTATION_PORTRAIT:
        return DeviceOrientation::Portrait;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return DeviceOrientation::PortraitUpsideDown;
    // SDL's landscape has the phone's right side up: turned to the left, home button on the right.
    case SDL_ORIENTATION_LANDSCAPE:
        return DeviceOrientation::LandscapeLeft;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        return DeviceOrientation::LandscapeRight;
    // An unknown orientation gives no value, so the caller keeps the one it had.
    default:
        return std::nullopt;
    }
}

// The result tells whether the event is of a kind handled here, not whether it did anything: an
// ignored middle click still returns true.
bool WindowInput::Apply(const SDL_Event& event, const WindowLayout& layout) {
    const auto toScreen = [&](float x, float y) {
        return WindowToScreen({x, y}, layout.windowWidth, layout.windowHeight, layout.screenWidth,
                              layout.screenHeight);
    };
    // A finger's point is a fraction of the window's size.
    const auto fingerOnScreen = [&](const SDL_TouchFingerEvent& finger) {
        // In a window 800 wide, x = 0.5 becomes pixel 400, which then takes the same conversion as
        // a mouse point.
        return toScreen(finger.x * static_cast<float>(layout.windowWidth),
                        finger.y * static_cast<float>(layout.windowHeight));
    };
    const auto buttonOf = [](Uint8 button) {
        return button == SDL_BUTTON_LEFT    ? std::optional(WindowFingers::Button::First)
               : button == SDL_BUTTON_RIGHT ? std::optional(WindowFingers::Button::Second)
                                            : std::nullopt;
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also reports a touch screen's finger as the mouse: the finger's own events count.
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        const auto button = buttonOf(event.button.button);
        // Buttons other than left and right hold no finger, but their events are still consumed.
        if (!button) return true;
        const Vector2 point =
            toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN)
            _fingers.Press(*button, point);
        else
            _fingers.Release(*button, point);
        return true;
    }
    // Motion SDL makes from a touch is left out, or it would drag the fingers held by mouse
    // buttons as well.
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            _fingers.Move(toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // ... and, where asked to, the mouse as a finger: the mouse's own events count.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        const Vector2 point = fingerOnScreen(event.tfinger);
        if (event.type == SDL_FINGERDOWN)
            _fingers.FingerDown(event.tfinger.fingerId, point);
        else if (event.type == SDL_FINGERMOTION)
            _fingers.FingerMove(event.tfinger.fingerId, point);
        else
            _fingers.FingerUp(event.tfinger.fingerId, point);
        return true;
    }
    // Turns of other displays are ignored, as are display events of other kinds; data1 carries the
    // new orientation.
    case SDL_DISPLAYEVENT:
        if (event.display.event == SDL_DISPLAYEVENT_ORIENTATION &&
            static_cast<int>(event.display.display) == layout.display)
            if (const auto orientation = DeviceOrientationOfDisplay(event.display.data1))
                _orientation.SetOrientation(*orientation);
        return true;
    // Other events, such as keys, are left to the caller.
    default:
        return false;
    }
}

} // namespace Zelvane::App
