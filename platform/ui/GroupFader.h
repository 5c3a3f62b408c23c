#pragma once
// The alpha and pointer flags of a UI group: the object and its descendants.

#include "platform/core/Component.h"

namespace Zelvane::Platform::UI {

class GroupFader : public Component {
public:
    static ComponentType Describe();
    float alpha = 1;
    // When false, pointer hits pass through the whole group.
    bool blocksRaycasts = true;
};

} // namespace Zelvane::Platform::UI
