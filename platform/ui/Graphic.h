#pragma once
// Base of the drawn widgets: a colour and whether pointer hits stop on it.
// Alpha values above 1 are kept as given and display as fully opaque.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Zelvane::Platform::UI {

class Graphic : public Component {
public:
    Color color() const { return _color; }
    void setColor(Color value) { _color = value; }
    float alpha() const { return _color.a; }
    void setAlpha(float value) { _color.a = value; }

    // A graphic that is no raycast target lets pointer hits pass to what lies under it.
    bool raycastTarget = true;

private:
    Color _color;
};

} // namespace Zelvane::Platform::UI
