/*
 * Stores the requested orientation and logs its name as a media event on each call, including one
 * that sets the value already held.
 */
#include "platform/media/ScreenOrientationControl.h"

#include "platform/core/Engine.h"
#include "platform/media/MediaLog.h"

namespace Zelvane::Platform {

const char* ToString(ScreenOrientation orientation) {
    switch (orientation) {
    case ScreenOrientation::Portrait:
        return "portrait";
    case ScreenOrientation::PortraitUpsideDown:
        return "portrait upside down";
    case ScreenOrientation::LandscapeLeft:
        return "landscape left";
    case ScreenOrientation::LandscapeRight:
        return "landscape right";
    case ScreenOrientation::AutoRotation:
        return "auto rotation";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "portrait";
}

void ScreenOrientationControl::setOrientation(ScreenOrientation orientation) {
    _orientation = orientation;
    _engine.GetService<MediaLog>().Record({MediaEventKind::ScreenOrientationSet, {}, ToString(orientation)});
}

} // namespace Zelvane::Platform
