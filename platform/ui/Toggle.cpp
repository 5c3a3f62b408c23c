/*
 * Flips an on/off value on clicks and reports changes.
 */
#include "platform/ui/Toggle.h"

namespace Zelvane::Platform::UI {

void Toggle::setIsOn(bool value) {
    if (_isOn == value) return;
    // Stored first, so callbacks reading isOn() see the new value.
    _isOn = value;
    onValueChanged.Invoke(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) setIsOn(!_isOn);
}

} // namespace Zelvane::Platform::UI
