#pragma once
// An on/off switch: a click flips it; every change runs its value hook list.

#include "platform/core/Component.h"
#include "platform/ui/HookList.h"
#include "platform/ui/PointerHandlers.h"

namespace Zelvane::Platform::UI {

class Toggle : public Component, public IPointerClickHandler {
public:
    static ComponentType Describe();
    bool interactable = true;
    HookList<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Runs onValueChanged when the value changes.
    void setIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { _isOn = value; }

    void OnPointerClick(const PointerEventData& eventData) override;

private:
    bool _isOn = false;
};

} // namespace Zelvane::Platform::UI
