#pragma once
// The older polling input interface (an engine service): finger count and
// fingers by index, mouse buttons and the mouse position. It reads the same
// devices as TouchService and Mouse, but sees every finger whether or not
// active-touch tracking is on.

#include "platform/core/Service.h"
#include "platform/input/Mouse.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchService.h"

namespace Zelvane::Platform {

class LegacyInput : public Service {
public:
    explicit LegacyInput(Engine& engine);

    int touchCount() const { return static_cast<int>(_touches.touches().size()); }
    // Fails with an out-of-range error naming "index" outside 0..touchCount() − 1.
    Touch GetTouch(int index) const;

    // Button 0 is the left button, the only one the editor's mouse reports.
    bool GetMouseButton(int button) const { return button == 0 && _mouse.leftButtonPressed(); }
    Vector2 mousePosition() const { return _mouse.position(); }

private:
    TouchService& _touches;
    Mouse& _mouse;
};

} // namespace Zelvane::Platform
