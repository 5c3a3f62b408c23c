#pragma once
// The mouse of the authoring editor (an engine service): where it points and
// whether its left button is held. Only the editor has one; tests and the
// scenario runner move it.

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace Zelvane::Platform {

class Mouse : public Service {
public:
    explicit Mouse(Engine&) {}

    bool leftButtonPressed() const { return _leftButtonPressed; }
    // Screen pixels, origin at the bottom-left corner.
    Vector2 position() const { return _position; }

    void Press(Vector2 position) {
        _position = position;
        _leftButtonPressed = true;
    }
    void MoveTo(Vector2 position) { _position = position; }
    void Release() { _leftButtonPressed = false; }

private:
    Vector2 _position;
    bool _leftButtonPressed = false;
};

} // namespace Zelvane::Platform
