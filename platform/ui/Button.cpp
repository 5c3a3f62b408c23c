/*
 * Turns a delivered click into a run of the hook list, and describes the button's fields.
 */
#include "platform/ui/Button.h"

#include "platform/core/ComponentType.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Platform::UI {

void Button::OnPointerClick(const PointerEventData&) {
    // A click that arrives while the button is disabled is dropped, not kept for later.
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

ComponentType Button::Describe() {
    return ComponentTable<Button>("Button", "a click on its object runs its calls")
        .Add("interactable", &Button::interactable)
        .Add("onClick", &Button::onClick);
}

} // namespace Zelvane::Platform::UI
