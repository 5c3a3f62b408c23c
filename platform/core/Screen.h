#pragma once
// The phone's screen as the app sees it: size, sleep time-out and the scale of
// the dynamic-resolution render buffers. Changes are announced for observers.

#include <string>

#include "platform/core/Event.h"

namespace Zelvane::Platform {

class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    // The longest side of a picture (a video's, an image file's) handed to the screen; a
    // larger one is scaled down to it. OpenGL ES 3.0 promises textures this large, and
    // no phone screen shows more.
    static constexpr int kLargestPictureSide = 2048;

    int width = 1080;
    int height = 1920;

    int sleepTimeout() const { return _sleepTimeout; }
    void setSleepTimeout(int value) {
        _sleepTimeout = value;
        changed.Raise("sleepTimeout");
    }

    float renderWidthScale() const { return _renderWidthScale; }
    float renderHeightScale() const { return _renderHeightScale; }
    // Fractions of the full resolution, as the dynamic-resolution buffers take them.
    void ResizeBuffers(float widthScale, float heightScale) {
        _renderWidthScale = widthScale;
        _renderHeightScale = heightScale;
        changed.Raise("renderBuffers");
    }

    // Names the setting that changed.
    Event<const std::string&> changed;

private:
    int _sleepTimeout = kSystemSetting;
    float _renderWidthScale = 1;
    float _renderHeightScale = 1;
};

} // namespace Zelvane::Platform
