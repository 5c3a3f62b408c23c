/*
 * Finds the part of the screen where an object can show, by walking from the object itself up to
 * its topmost ancestor and intersecting the screen boxes of the enabled masks that share their
 * object with a RectTransform.
 */
#include "platform/ui/RectMask.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::Platform::UI {

std::optional<Rect> RectMask::VisibleArea(const SceneObject& object) {
    std::optional<Rect> area;
    for (const SceneObject* up = &object; up; up = up->parent()) {
        const auto* mask = up->GetComponent<RectMask>();
        const auto* rect = up->GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rect) continue;
        const Rect clip = rect->ScreenRect();
        if (!area) {
            area = clip;
            continue;
        }
        const float left = std::max(area->xMin(), clip.xMin());
        const float bottom = std::max(area->yMin(), clip.yMin());
        const float right = std::min(area->xMax(), clip.xMax());
        const float top = std::min(area->yMax(), clip.yMax());
        // Masks that do not meet give a size of 0, never a negative one: spans 0 to 100 and 150 to
        // 200 give left 150, width 0. An empty result means unclipped instead.
        area = Rect{left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
    }
    return area;
}

ComponentType RectMask::Describe() {
    return ComponentTable<RectMask>("RectMask", "clips what lies below it to its rectangle");
}

} // namespace Zelvane::Platform::UI
