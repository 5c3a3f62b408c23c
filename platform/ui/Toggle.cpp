/*
 * Holds an on/off value that a click flips, running the hooks only when the value really changes.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/ComponentType.h"

namespace Zelvane::Platform::UI {

void Toggle::setIsOn(bool value) {
    if (_isOn == value) return;
    // Stored before the hooks run, so a hook that reads isOn() sees the new value.
    _isOn = value;
    onValueChanged.Invoke(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) setIsOn(!_isOn);
}

ComponentType Toggle::Describe() {
    return ComponentTable<Toggle>("Toggle", "an on/off switch a click flips")
        .Add("interactable", &Toggle::interactable)
        .Add("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
}

} // namespace Zelvane::Platform::UI
