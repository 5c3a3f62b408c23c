#pragma once
// The device orientation reading (an engine service). Headless, nothing moves
// it by itself: tests and the scenario runner set it, and components read it.

#include "platform/core/Event.h"
#include "platform/core/Service.h"
#include "platform/input/DeviceOrientation.h"

namespace Zelvane::Platform {

class DeviceOrientationService : public Service {
public:
    explicit DeviceOrientationService(Engine&) {}

    DeviceOrientation orientation() const { return _orientation; }
    void SetOrientation(DeviceOrientation value) {
        if (_orientation == value) return;
        _orientation = value;
        changed.Raise(value);
    }

    // Raised when the reading changes, for observers such as the runner's timeline.
    Event<DeviceOrientation> changed;

private:
    // A phone starts upright.
    DeviceOrientation _orientation = DeviceOrientation::Portrait;
};

} // namespace Zelvane::Platform
