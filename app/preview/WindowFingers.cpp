/*
 * Queues what the mouse and touch fingers do, then plays it to the TouchScreen frame by frame. The
 * public pointer methods only add to the queue; nothing reaches the engine until Deliver. Apply
 * keeps the map from holder to touch id, which decides whether a press, move or release has any
 * effect.
 */
#include "app/preview/WindowFingers.h"

#include <algorithm>

#include "app/session/TouchScreen.h"

namespace Zelvane::App {

using Platform::Vector2;

namespace {

// The mouse's moves carry no button: they move whatever it holds.
constexpr std::int64_t kPointer = -1;

} // namespace

// The smaller ratio makes the whole screen fit, and the rest is split into equal bars. A 1000x1200
// screen in a 500x800 window has scale 0.5 and top 100, so window point (250, 400) becomes (500,
// 1200 - 600) = (500, 600). Points on the bars fall outside the screen and are not clamped. The
// sizes must not be zero.
Vector2 WindowToScreen(Vector2 windowPoint, int windowWidth, int windowHeight, int screenWidth,
                       int screenHeight) {
    const float scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(screenWidth),
                                 static_cast<float>(windowHeight) / static_cast<float>(screenHeight));
    const float left = (static_cast<float>(windowWidth) - static_cast<float>(screenWidth) * scale) / 2;
    const float top = (static_cast<float>(windowHeight) - static_cast<float>(screenHeight) * scale) / 2;
    return {(windowPoint.x - left) / scale, static_cast<float>(screenHeight) - (windowPoint.y - top) / scale};
}

WindowFingers::WindowFingers(Platform::Engine& engine) : _engine(engine) {
    // Room for a burst of pointer events, so a frame's queue does not allocate.
    _queue.reserve(64);
}

void WindowFingers::Press(Button button, Vector2 screenPoint) {
    Queue(Kind::Press, {true, static_cast<std::int64_t>(button)}, screenPoint);
}

void WindowFingers::Move(Vector2 screenPoint) { Queue(Kind::Move, {true, kPointer}, screenPoint); }

void WindowFingers::Release(Button button, Vector2 screenPoint) {
    Queue(Kind::Release, {true, static_cast<std::int64_t>(button)}, screenPoint);
}

void WindowFingers::FingerDown(std::int64_t finger, Vector2 screenPoint) {
    Queue(Kind::Press, {false, finger}, screenPoint);
}

void WindowFingers::FingerMove(std::int64_t finger, Vector2 screenPoint) {
    Queue(Kind::Move, {false, finger}, screenPoint);
}

void WindowFingers::FingerUp(std::int64_t finger, Vector2 screenPoint) {
    Queue(Kind::Release, {false, finger}, screenPoint);
}

// The backward search stops at a press or release, so a move never crosses one: move, press, move,
// move leaves move, press, move.
void WindowFingers::Queue(Kind kind, Holder holder, Vector2 position) {
    // Moves of one holder since the last press or release make one: only where it ended matters.
    if (kind == Kind::Move)
        for (auto queued = _queue.rbegin(); queued != _queue.rend() && queued->kind == Kind::Move; ++queued)
            if (queued->holder == holder) {
                queued->position = position;
                return;
            }
    _queue.push_back({kind, holder, position});
}

void WindowFingers::Deliver() {
    std::size_t done = 0;
    while (done < _queue.size())
        if (Apply(_queue[done++])) break;
    // What comes after the press or release that ended the loop waits for the next frame. One that
    // had no effect does not end it.
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(done));
}

bool WindowFingers::Apply(const Happening& happening) {
    TouchScreen screen(_engine);
    // A scenario's `touches 0` may have lifted the window's fingers too.
    std::erase_if(_down, [&](const auto& held) { return !screen.IsDown(held.second); });
    // Looked up after the erasing above, so a finger lifted elsewhere counts as not held.
    const auto held = _down.find(happening.holder);
    switch (happening.kind) {
    case Kind::Move:
        for (const auto& [holder, touchId] : _down)
            if (holder == happening.holder || (happening.holder.id == kPointer && holder.mouse))
                screen.Move(touchId, happening.position);
        return false;
    case Kind::Press:
        // A holder has one finger at most; a repeated press is dropped.
        if (held != _down.end()) return false;
        _down.emplace(happening.holder, screen.Down(happening.position));
        return true;
    case Kind::Release:
        if (held == _down.end()) return false;
        screen.Up(held->second, happening.position);
        // Erased last, as the touch id is read from this entry.
        _down.erase(held);
        return true;
    }
    return false;
}

} // namespace Zelvane::App
