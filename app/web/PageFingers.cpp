/*
 * Queues finger reports between frames and plays them back in order through TouchScreen. Add
 * merges consecutive moves of one pointer; Deliver applies entries until one puts a finger down or
 * lifts it, and leaves the rest for the next call. Apply keeps the map that ties a pointer to its
 * touch.
 */
#include "app/web/PageFingers.h"

#include "app/session/TouchScreen.h"

namespace Zelvane::App {

void PageFingers::Add(Kind kind, int pointer, Platform::Vector2 screenPoint) {
    // Moves of one finger in a row make one: only where it ended matters to the frame.
    if (kind == Kind::Move && !_queue.empty() && _queue.back().kind == Kind::Move &&
        _queue.back().pointer == pointer) {
        _queue.back().position = screenPoint;
        return;
    }
    _queue.push_back({kind, pointer, screenPoint});
}

void PageFingers::Deliver() {
    std::size_t done = 0;
    // Down, Move and Up queued together take two calls: the first stops after Down, the second
    // applies Move and Up.
    while (done < _queue.size())
        if (Apply(_queue[done++])) break;
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(done));
}

bool PageFingers::Apply(const Happening& happening) {
    TouchScreen screen(_engine);
    // A scenario's `touches 0` may have lifted these fingers too.
    std::erase_if(_touches, [&](const auto& entry) { return !screen.IsDown(entry.second); });
    const auto found = _touches.find(happening.pointer);
    switch (happening.kind) {
    case Kind::Move:
        if (found != _touches.end()) screen.Move(found->second, happening.position);
        return false;
    case Kind::Down:
        if (found != _touches.end()) return false;
        _touches.emplace(happening.pointer, screen.Down(happening.position));
        return true;
    case Kind::Up:
        // Without a live touch an Up is dropped and delivery goes on.
        if (found == _touches.end()) return false;
        screen.Up(found->second, happening.position);
        _touches.erase(found);
        return true;
    }
    return false;
}

} // namespace Zelvane::App
