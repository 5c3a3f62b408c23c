#pragma once
// The orientation the app asks the screen to take. The headless backend keeps
// it and records every change in the MediaLog.

#include "platform/core/Service.h"

namespace Zelvane::Platform {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

const char* ToString(ScreenOrientation orientation);

class ScreenOrientationControl : public Service {
public:
    explicit ScreenOrientationControl(Engine& engine) : _engine(engine) {}

    ScreenOrientation orientation() const { return _orientation; }
    void setOrientation(ScreenOrientation orientation);

private:
    Engine& _engine;
    ScreenOrientation _orientation = ScreenOrientation::Portrait;
};

} // namespace Zelvane::Platform
