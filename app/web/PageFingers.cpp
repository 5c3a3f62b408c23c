#include "app/web/PageFingers.h"

#include <algorithm>

#include "platform/input/TouchService.h"
#include "platform/ui/PointerDispatcher.h"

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
    while (done < _queue.size())
        if (Apply(_queue[done++])) break;
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(done));
}

bool PageFingers::Apply(const Happening& happening) {
    auto& touches = _engine.GetService<Platform::TouchService>();
    auto& pointers = _engine.GetService<Platform::UI::PointerDispatcher>();
    // A scenario's `touches 0` may have lifted these fingers too.
    std::erase_if(_touches, [&](const auto& entry) {
        return std::none_of(touches.touches().begin(), touches.touches().end(),
                            [&](const auto& touch) { return touch.touchId == entry.second; });
    });
    const auto found = _touches.find(happening.pointer);
    switch (happening.kind) {
    case Kind::Move:
        if (found != _touches.end()) touches.TouchMove(found->second, happening.position);
        return false;
    case Kind::Down: {
        if (found != _touches.end()) return false;
        const int finger = touches.TouchDown(happening.position);
        _touches.emplace(happening.pointer, finger);
        pointers.PointerDown(happening.position, finger);
        return true;
    }
    case Kind::Up:
        if (found == _touches.end()) return false;
        pointers.PointerUp(happening.position, found->second);
        touches.TouchUp(found->second);
        _touches.erase(found);
        return true;
    }
    return false;
}

} // namespace Zelvane::App
