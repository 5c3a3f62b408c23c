/*
 * Reads the device orientation once the next check time has passed, folds it into a portrait-like
 * or landscape class and compares that class with portraitOrientation. A difference flips the flag
 * and runs the matching hook list, so the hooks run once per turn and not on each frame. After a
 * turn, or a reading that has no class, further readings wait for orientationCheckInterval.
 */
#include "Scripts/DeviceOrientationTrigger.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/input/DeviceOrientationService.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Calendar {

namespace {

enum class OrientationClass { None, Portrait, Landscape };

// Lying flat counts as portrait, so a phone held in landscape and then laid on a table raises the
// portrait hooks.
OrientationClass ClassOf(Platform::DeviceOrientation orientation) {
    using Platform::DeviceOrientation;
    switch (orientation) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
    case DeviceOrientation::FaceUp:
    case DeviceOrientation::FaceDown:
        return OrientationClass::Portrait;
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight:
        return OrientationClass::Landscape;
    case DeviceOrientation::Unknown:
        break;
    }
    return OrientationClass::None;
}

} // namespace

void DeviceOrientationTrigger::Update() {
    const float now = static_cast<float>(engine().time().realtimeSinceStartup);
    if (now < _nextOrientationCheckTime) return;

    switch (ClassOf(engine().GetService<Platform::DeviceOrientationService>().orientation())) {
    case OrientationClass::Portrait:
        // While the class holds, nothing is rescheduled: the next frame reads again.
        if (portraitOrientation) return;
        portraitOrientation = true;
        onOrientationPortrait.Invoke();
        break;
    case OrientationClass::Landscape:
        if (!portraitOrientation) return;
        // Set before the hooks run, so a hook that reads the flag already sees the new class.
        portraitOrientation = false;
        onOrientationLandscape.Invoke();
        break;
    case OrientationClass::None:
        break;
    }
    // With the default interval of 0.5, a turn seen at 10.0 s holds off the next reading until
    // 10.5 s.
    _nextOrientationCheckTime = now + orientationCheckInterval;
}

Platform::ComponentType DeviceOrientationTrigger::Describe() {
    return Platform::ComponentTable<DeviceOrientationTrigger>(
               "DeviceOrientationTrigger", "runs its calls when the device turns to landscape or back")
        .Add("orientationCheckInterval", &DeviceOrientationTrigger::orientationCheckInterval,
             Platform::FieldRange::AtLeast(0))
        .Add("onOrientationPortrait", &DeviceOrientationTrigger::onOrientationPortrait)
        .Add("onOrientationLandscape", &DeviceOrientationTrigger::onOrientationLandscape);
}

} // namespace Zelvane::Calendar
