#pragma once
// How the device is held, as its sensors report it.

#include <cstdint>

namespace Zelvane::Platform {

enum class DeviceOrientation : std::int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// "Portrait", "LandscapeLeft", ...
const char* ToString(DeviceOrientation orientation);

} // namespace Zelvane::Platform
