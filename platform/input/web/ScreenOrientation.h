#pragma once
// How the phone is held, as the browser's screen orientation tells it (the angle
// the page is turned by): the reading a page feeds to the orientation service.

#include "platform/input/DeviceOrientation.h"

namespace Zelvane::Platform {

// The orientation for a screen turned by `degrees` (0, 90, 180 or 270, counter-clockwise
// as the browser counts): LandscapeLeft is the phone turned a quarter to the left.
DeviceOrientation OrientationOfScreenAngle(int degrees);
// The browser's screen now; Portrait where it does not say.
DeviceOrientation ScreenOrientationNow();

} // namespace Zelvane::Platform
