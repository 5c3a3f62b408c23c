#pragma once
// Lays the active children of its object out in one row, centred on the object's
// rectangle, each as wide as its own rectangle, `spacing` apart: a child switched off
// leaves no gap, so a row of page dots stays centred on the pages shown.

#include "platform/core/Component.h"

namespace Zelvane::Platform::UI {

class HorizontalLayout : public Component {
public:
    static ComponentType Describe();
    float spacing = 0; // pixels between two children

    // Places the children now; also done after every frame's updates.
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
};

} // namespace Zelvane::Platform::UI
