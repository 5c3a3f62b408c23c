#pragma once
// Watches the device orientation and raises one hook list when the device turns
// to a landscape position and another when it turns back to a portrait-like one
// (upright, upside down, or lying flat).

#include "platform/core/Component.h"
#include "platform/input/DeviceOrientation.h"
#include "platform/ui/HookList.h"

namespace Zelvane::Calendar {

class DeviceOrientationTrigger : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    // Pause after a change (or an unknown reading) before the next reading, seconds.
    float orientationCheckInterval = 0.5f;
    Platform::UI::HookList<> onOrientationPortrait;
    Platform::UI::HookList<> onOrientationLandscape;
    // The last class reported; the device is first believed to be upright.
    bool portraitOrientation = true;

protected:
    void Update() override;

private:
    // Real seconds since start-up; 0, so the first frame reads.
    float _nextOrientationCheckTime = 0;
};

} // namespace Zelvane::Calendar
