#pragma once
// The window's pointers as the phone's fingers. A touch screen's fingers are
// fingers; the mouse's first button held is a finger that comes down, follows
// the pointer and lifts, its second button a second finger at the pointer. Each
// finger goes through the TouchScreen, as a scenario's does: to the touch service
// (which the pager follows, counting fingers) and the pointer dispatcher (buttons,
// links, image targets) together.
//
// Presses and releases are queued and delivered at most one a frame, so a tap
// quicker than a frame is still a finger down in one frame and up in the next.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace Zelvane::App {

// Where a point of a window (pixels, origin top-left) falls on the phone's screen
// (pixels, origin bottom-left) when the window shows the screen fitted inside it,
// keeping its proportions.
Platform::Vector2 WindowToScreen(Platform::Vector2 windowPoint, int windowWidth, int windowHeight,
                                 int screenWidth, int screenHeight);

class WindowFingers {
public:
    enum class Button { First, Second };

    explicit WindowFingers(Platform::Engine& engine);

    void Press(Button button, Platform::Vector2 screenPoint);
    // The pointer moved: every finger a mouse button holds follows it.
    void Move(Platform::Vector2 screenPoint);
    void Release(Button button, Platform::Vector2 screenPoint);

    // A touch screen's finger, by the id the window system gives it.
    void FingerDown(std::int64_t finger, Platform::Vector2 screenPoint);
    void FingerMove(std::int64_t finger, Platform::Vector2 screenPoint);
    void FingerUp(std::int64_t finger, Platform::Vector2 screenPoint);

    // At the start of a frame: the queued moves, and at most one press or release.
    void Deliver();
    // How many fingers are down now.
    int fingersDown() const { return static_cast<int>(_down.size()); }

private:
    // What holds a finger down: a mouse button or a touch screen's finger.
    struct Holder {
        bool mouse;
        std::int64_t id;
        auto operator<=>(const Holder&) const = default;
    };
    enum class Kind { Press, Move, Release };
    struct Happening {
        Kind kind;
        Holder holder;
        Platform::Vector2 position;
    };

    void Queue(Kind kind, Holder holder, Platform::Vector2 position);
    // True when it was a press or release, which ends the frame's delivery.
    bool Apply(const Happening& happening);

    Platform::Engine& _engine;
    std::vector<Happening> _queue;
    std::map<Holder, int> _down; // the touch id of each finger held
};

} // namespace Zelvane::App
