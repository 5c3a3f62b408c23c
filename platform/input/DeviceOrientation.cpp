/*
 * Gives each device orientation a fixed name as a string literal, so the caller has nothing to
 * free.
 */
#include "platform/input/DeviceOrientation.h"

namespace Zelvane::Platform {

const char* ToString(DeviceOrientation orientation) {
    switch (orientation) {
    case DeviceOrientation::Unknown:
        return "Unknown";
    case DeviceOrientation::Portrait:
        return "Portrait";
    case DeviceOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case DeviceOrientation::LandscapeLeft:
        return "LandscapeLeft";
    case DeviceOrientation::LandscapeRight:
        return "LandscapeRight";
    case DeviceOrientation::FaceUp:
        return "FaceUp";
    case DeviceOrientation::FaceDown:
        return "FaceDown";
    }
    // Reached only by a number outside the enumerators, such as 7 cast to the type.
    return "Unknown";
}

} // namespace Zelvane::Platform
