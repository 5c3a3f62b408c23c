/*
 * Passes one finger's touches on to the touch service and the pointer dispatcher. The service
 * hands out the finger's id and its touch list decides whether a finger is down, so no state is
 * kept here.
 */
#include "app/session/TouchScreen.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/TouchService.h"
#include "platform/ui/PointerDispatcher.h"

namespace Zelvane::App {

using Platform::Vector2;

// Iterator algorithms, not std::ranges ones: the browser build's standard library lacks those.
bool TouchScreen::IsDown(int finger) const {
    const auto touches = _engine.GetService<Platform::TouchService>().touches();
    return std::any_of(touches.begin(), touches.end(),
                       [finger](const Platform::Touch& touch) { return touch.touchId == finger; });
}

int TouchScreen::Down(Vector2 at) {
    const int finger = _engine.GetService<Platform::TouchService>().TouchDown(at);
    // Second, because the dispatcher needs the id that TouchDown returned.
    _engine.GetService<Platform::UI::PointerDispatcher>().PointerDown(at, finger);
    return finger;
}

void TouchScreen::Move(int finger, Vector2 at) {
    // Only the touch service hears of moves; the dispatcher gets just the press and the lift.
    if (IsDown(finger)) _engine.GetService<Platform::TouchService>().TouchMove(finger, at);
}

void TouchScreen::Up(int finger, Vector2 at) {
    if (!IsDown(finger)) return;
    // Before TouchUp, so the service still lists the finger while the dispatcher handles the lift.
    _engine.GetService<Platform::UI::PointerDispatcher>().PointerUp(at, finger);
    _engine.GetService<Platform::TouchService>().TouchUp(finger);
}

void TouchScreen::Up(int finger) {
    const auto touches = _engine.GetService<Platform::TouchService>().touches();
    const auto touch = std::find_if(touches.begin(), touches.end(),
                                    [finger](const Platform::Touch& down) { return down.touchId == finger; });
    if (touch != touches.end()) Up(finger, touch->screenPosition);
}

} // namespace Zelvane::App
