#pragma once
// The phone's touch screen as a finger meets it: a finger that comes down, moves and
// lifts reaches the touch service (which the pager follows) and the pointer dispatcher
// (buttons, links, image targets) together, at the same point and under the same id.
// The preview's mouse and a scenario's finger both go through here, so neither reaches
// only half of what a finger does.

#include "platform/core/Math.h"

namespace Zelvane::Platform {
class Engine;
}

namespace Zelvane::App {

class TouchScreen {
public:
    explicit TouchScreen(Platform::Engine& engine) : _engine(engine) {}

    // A finger down at `at` (screen pixels, origin bottom-left); returns its id.
    int Down(Platform::Vector2 at);
    // Does nothing for a finger that is no longer down.
    void Move(int finger, Platform::Vector2 at);
    // Lifted at `at`, or where it was last; does nothing for a finger that is no longer down.
    void Up(int finger, Platform::Vector2 at);
    void Up(int finger);
    // Whether the finger is still on the screen (`touches 0` lifts every finger at once).
    bool IsDown(int finger) const;

private:
    Platform::Engine& _engine;
};

} // namespace Zelvane::App
