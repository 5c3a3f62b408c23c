/*
 * Passes a click on to the hook list while interactable and active.
 */
#include "platform/ui/Button.h"

namespace Zelvane::Platform::UI {

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

} // namespace Zelvane::Platform::UI
