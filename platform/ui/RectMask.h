#pragma once
// Clips its object's descendants to its rectangle: they are drawn and take presses
// only inside it (a panel whose pages run on below its lower edge).

#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace Zelvane::Platform {
class SceneObject;
}

namespace Zelvane::Platform::UI {

class RectMask : public Component {
public:
    static ComponentType Describe();
    // Where `object` can be seen and pressed: the screen rectangles of the enabled masks
    // on it and above it, overlapped; none when no mask clips it.
    static std::optional<Rect> VisibleArea(const SceneObject& object);
};

} // namespace Zelvane::Platform::UI
