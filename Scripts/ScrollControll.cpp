/*
 * Repositions on every enabling, not just the first: a height of 800 gives y -400. Without a
 * RectTransform nothing happens.
 */
#include "Scripts/ScrollControll.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::Calendar {

void ScrollControll::OnEnable() {
    auto* rect = gameObject().GetComponent<Platform::UI::RectTransform>();
    if (!rect) return;
    rect->setAnchoredPosition({0, -0.5f * rect->height()});
}

} // namespace Zelvane::Calendar
