#pragma once
// A button: a click on its object runs its click hook list while it is interactable.

#include "platform/core/Component.h"
#include "platform/ui/HookList.h"
#include "platform/ui/PointerHandlers.h"

namespace Zelvane::Platform::UI {

class Button : public Component, public IPointerClickHandler {
public:
    static ComponentType Describe();
    bool interactable = true;
    HookList<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
};

} // namespace Zelvane::Platform::UI
