/*
 * Reads the page's rotation angle from the browser, trying screen.orientation before the older
 * window.orientation and taking 0 when neither gives a number, and maps it to a device
 * orientation.
 */
#include "platform/input/web/ScreenOrientation.h"

#include <emscripten.h>

namespace Zelvane::Platform {

namespace {

// clang-format off
EM_JS(int, ZelvaneScreenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
});
// clang-format on

} // namespace

DeviceOrientation OrientationOfScreenAngle(int degrees) {
    // Folds negative angles into 0..359 first: -90 % 360 stays -90, adding 360 gives 270, so
    // LandscapeRight.
    switch (((degrees % 360) + 360) % 360) {
    case 90:
        return DeviceOrientation::LandscapeLeft;
    case 180:
        return DeviceOrientation::PortraitUpsideDown;
    case 270:
        return DeviceOrientation::LandscapeRight;
    default:
        return DeviceOrientation::Portrait;
    }
}

DeviceOrientation ScreenOrientationNow() { return OrientationOfScreenAngle(ZelvaneScreenAngle()); }

} // namespace Zelvane::Platform
