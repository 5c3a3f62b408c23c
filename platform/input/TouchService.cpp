/*
 * Keeps the list of fingers on the screen and raises changed once per call that alters it. New
 * fingers go to the end with the next id, and lifting one closes the gap, so list order stays
 * order of arrival. The tracking switch affects only what activeTouches shows, never the list.
 */
#include "platform/input/TouchService.h"

#include <algorithm>
#include <string>

#include "platform/core/Errors.h"

namespace Zelvane::Platform {

TouchService::TouchService(Engine&) {
    // Enough for every finger a phone tracks, so reading and moving fingers never allocates.
    _touches.reserve(10);
}

std::span<const Touch> TouchService::activeTouches() const {
    if (!_trackingEnabled) return {};
    return _touches;
}

int TouchService::TouchDown(Vector2 position) {
    _touches.push_back({++_lastTouchId, position});
    changed.Raise();
    return _lastTouchId;
}

// The reference points into _touches, so it holds only until a finger is added or removed.
Touch& TouchService::Find(int touchId) {
    const auto found = std::find_if(_touches.begin(), _touches.end(),
                                    [touchId](const Touch& touch) { return touch.touchId == touchId; });
    if (found == _touches.end())
        throw ArgumentException("No finger with id " + std::to_string(touchId) + " is down", "touchId");
    return *found;
}

void TouchService::TouchMove(int touchId, Vector2 position) {
    Find(touchId).screenPosition = position;
    changed.Raise();
}

void TouchService::TouchUp(int touchId) {
    const Touch& touch = Find(touchId);
    // The element's distance from the start of the storage gives its index for the iterator.
    _touches.erase(_touches.begin() + (&touch - _touches.data()));
    changed.Raise();
}

void TouchService::SetTouchCount(int count, Vector2 position) {
    if (count < 0)
        throw ArgumentOutOfRangeException("count", std::to_string(count),
                                          "A finger count cannot be negative");
    const auto wanted = static_cast<std::size_t>(count);
    // Trimming the tail keeps the oldest fingers: with ids 1, 2, 3 down, a count of 1 leaves 1,
    // and a later count of 2 adds id 4.
    if (_touches.size() > wanted) _touches.resize(wanted);
    while (_touches.size() < wanted) _touches.push_back({++_lastTouchId, position});
    changed.Raise();
}

void TouchService::ReleaseAll() { SetTouchCount(0, {}); }

} // namespace Zelvane::Platform
