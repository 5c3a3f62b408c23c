#pragma once
// The mouse as the phone's fingers. The first button held is a finger that comes
// down, follows the pointer and lifts; the second button held is a second finger
// at the pointer. Each finger goes through the TouchScreen, as a scenario's does.
//
// Presses and releases are queued and delivered at most one a frame, so a click
// quicker than a frame is still a finger down in one frame and up in the next.

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace Zelvane::App {

// Where a point of a window (pixels, origin top-left) falls on the phone's screen
// (pixels, origin bottom-left) when the window shows the screen fitted inside it,
// keeping its proportions.
Platform::Vector2 WindowToScreen(Platform::Vector2 windowPoint, int windowWidth, int windowHeight,
                                 int screenWidth, int screenHeight);

class MouseFingers {
public:
    enum class Button { First, Second };

    explicit MouseFingers(Platform::Engine& engine);

    void Press(Button button, Platform::Vector2 screenPoint);
    void Move(Platform::Vector2 screenPoint);
    void Release(Button button, Platform::Vector2 screenPoint);
    // At the start of a frame: the queued moves, and at most one press or release.
    void Deliver();
    // How many fingers are down now.
    int fingersDown() const;

private:
    enum class Kind { Press, Move, Release };
    struct Happening {
        Kind kind;
        Button button;
        Platform::Vector2 position;
    };

    // True when it was a press or release, which ends the frame's delivery.
    bool Apply(const Happening& happening);

    Platform::Engine& _engine;
    std::vector<Happening> _queue;
    std::optional<int> _fingers[2];
};

} // namespace Zelvane::App
