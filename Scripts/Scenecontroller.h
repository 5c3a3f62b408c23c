#pragma once
// Scene set-up: render buffers at half resolution when created, a screen that
// never sleeps from the first frame, and the app's quit for a control.

#include "platform/core/Component.h"

namespace Zelvane::Calendar {

class Scenecontroller : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    void Quit();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace Zelvane::Calendar
