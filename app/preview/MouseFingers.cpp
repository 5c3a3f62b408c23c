/*
 * Turns mouse events into touches in two steps. Press, Move and Release only queue what happened;
 * Deliver, meant to run once at the start of a frame, applies the queue in order through the
 * TouchScreen. _fingers holds, for each button, the id of the touch it has down, if there is one.
 */
#include "app/preview/MouseFingers.h"

#include <algorithm>

#include "app/session/TouchScreen.h"

namespace Zelvane::App {

using Platform::Vector2;

Vector2 WindowToScreen(Vector2 windowPoint, int windowWidth, int windowHeight, int screenWidth,
                       int screenHeight) {
    // The smaller ratio fits the whole screen and the rest becomes equal bars. A 400 by 600 screen
    // in an 800 by 600 window has scale 1 and bars of 200 at the sides, so window point (300, 150)
    // becomes (100, 450). Points over the bars come out beyond the screen's edges; nothing is
    // clamped.
    const float scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(screenWidth),
                                 static_cast<float>(windowHeight) / static_cast<float>(screenHeight));
    const float left = (static_cast<float>(windowWidth) - static_cast<float>(screenWidth) * scale) / 2;
    const float top = (static_cast<float>(windowHeight) - static_cast<float>(screenHeight) * scale) / 2;
    return {(windowPoint.x - left) / scale, static_cast<float>(screenHeight) - (windowPoint.y - top) / scale};
}

MouseFingers::MouseFingers(Platform::Engine& engine) : _engine(engine) {
    // Room for a burst of mouse events, so a frame's queue does not allocate.
    _queue.reserve(64);
}

void MouseFingers::Press(Button button, Vector2 screenPoint) {
    _queue.push_back({Kind::Press, button, screenPoint});
}

void MouseFingers::Move(Vector2 screenPoint) {
    // Moves in a row make one: only where the pointer ended matters to the frame.
    if (!_queue.empty() && _queue.back().kind == Kind::Move)
        _queue.back().position = screenPoint;
    else
        _queue.push_back({Kind::Move, Button::First, screenPoint});
}

void MouseFingers::Release(Button button, Vector2 screenPoint) {
    _queue.push_back({Kind::Release, button, screenPoint});
}

void MouseFingers::Deliver() {
    std::size_t done = 0;
    // The entry that ends delivery counts as done and is erased too; what follows it waits for the
    // next frame.
    while (done < _queue.size())
        if (Apply(_queue[done++])) break;
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(done));
}

int MouseFingers::fingersDown() const {
    return static_cast<int>(_fingers[0].has_value()) + static_cast<int>(_fingers[1].has_value());
}

bool MouseFingers::Apply(const Happening& happening) {
    TouchScreen screen(_engine);
    // A scenario's `touches 0` may have lifted the mouse's fingers too.
    for (std::optional<int>& down : _fingers)
        if (down && !screen.IsDown(*down)) down.reset();
    std::optional<int>& finger = _fingers[static_cast<int>(happening.button)];
    switch (happening.kind) {
    case Kind::Move:
        // There is one pointer, so with both buttons held both fingers move to the same point.
        for (const std::optional<int>& down : _fingers)
            if (down) screen.Move(*down, happening.position);
        return false;
    case Kind::Press:
        // A press for a finger already down is dropped without using up the frame's one press or
        // release.
        if (finger) return false;
        finger = screen.Down(happening.position);
        return true;
    case Kind::Release:
        // The finger may be gone already, lifted by a scenario; the release then has nothing to
        // do.
        if (!finger) return false;
        screen.Up(*finger, happening.position);
        finger.reset();
        return true;
    }
    return false;
}

} // namespace Zelvane::App
