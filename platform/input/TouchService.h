#pragma once
// The touch input service (an engine service). Headless, fingers come and go only
// when tests or the scenario runner say so.
//
// Components read activeTouches(), which reports fingers only while active-touch
// tracking is switched on (as on a device, where tracking costs and is opt-in);
// the older polling interface (LegacyInput) sees every finger regardless.
// Fingers are listed in the order they came down; a lifted finger is gone at once.

#include <span>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Service.h"
#include "platform/input/Touch.h"

namespace Zelvane::Platform {

class TouchService : public Service {
public:
    explicit TouchService(Engine& engine);

    void EnableTracking() { _trackingEnabled = true; }
    void DisableTracking() { _trackingEnabled = false; }
    bool trackingEnabled() const { return _trackingEnabled; }

    // Empty while tracking is off.
    std::span<const Touch> activeTouches() const;
    // Every finger on the screen, whatever the tracking switch.
    std::span<const Touch> touches() const { return _touches; }

    // A new finger at `position`; returns its id.
    int TouchDown(Vector2 position);
    // Fail with an argument error naming "touchId" for a finger that is not down.
    void TouchMove(int touchId, Vector2 position);
    void TouchUp(int touchId);
    // Leaves `count` fingers on the screen: the latest ones are lifted, or new ones
    // come down at `position`. Fails with an out-of-range error for a negative count.
    void SetTouchCount(int count, Vector2 position);
    void ReleaseAll();

    // Raised after every change of the fingers, for observers such as the runner's timeline.
    Event<> changed;

private:
    Touch& Find(int touchId);

    std::vector<Touch> _touches;
    int _lastTouchId = 0;
    bool _trackingEnabled = false;
};

} // namespace Zelvane::Platform
