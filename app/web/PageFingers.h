#pragma once
// The fingers on the page's canvas (pointer events, any number of them) as the
// phone's fingers: each goes through the touch screen, the one door every finger
// of the app takes to the touch service and the pointer dispatcher.
//
// What the browser reports between frames is queued and delivered at the start
// of the next frame: every move, and at most one finger coming down or lifting,
// so a tap quicker than a frame is still down in one frame and up in the next.

#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace Zelvane::App {

class PageFingers {
public:
    enum class Kind { Down, Move, Up };

    explicit PageFingers(Platform::Engine& engine) : _engine(engine) {}

    // `pointer` is the browser's number for the finger; `screenPoint` in screen pixels, origin bottom-left.
    void Add(Kind kind, int pointer, Platform::Vector2 screenPoint);
    // At the start of a frame: the queued moves, and at most one finger down or up.
    void Deliver();
    int fingersDown() const { return static_cast<int>(_touches.size()); }

private:
    struct Happening {
        Kind kind;
        int pointer;
        Platform::Vector2 position;
    };

    // True when a finger came down or lifted, which ends the frame's delivery.
    bool Apply(const Happening& happening);

    Platform::Engine& _engine;
    std::vector<Happening> _queue;
    std::map<int, int> _touches; // the browser's pointer number to the touch service's finger
};

} // namespace Zelvane::App
