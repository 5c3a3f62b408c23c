/*
 * Gathers the active children that have a RectTransform, sums their widths and gaps, then places
 * them from left to right in child order, changing only their horizontal position.
 */
#include "platform/ui/HorizontalLayout.h"

#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::Platform::UI {

void HorizontalLayout::Arrange() {
    std::vector<RectTransform*> row;
    for (SceneObject* child : gameObject().children())
        if (auto* rect = child->GetComponent<RectTransform>(); rect && child->activeSelf())
            row.push_back(rect);
    float total = 0;
    for (const RectTransform* rect : row) total += rect->width();
    // Without the empty check, the unsigned size() - 1 would wrap round to a huge count.
    if (!row.empty()) total += spacing * static_cast<float>(row.size() - 1);
    // Centres relative to the parent's centre; each child is anchored there by default.
    float left = -total / 2;
    for (RectTransform* rect : row) {
        const float width = rect->width();
        // The position is that of the pivot, not the left edge: widths 100 and 50 with spacing 10
        // total 160, so left starts at -80 and centred pivots land at -30 and 55.
        rect->setAnchoredPosition({left + width * rect->pivot().x, rect->anchoredPosition().y});
        left += width + spacing;
    }
}

ComponentType HorizontalLayout::Describe() {
    return ComponentTable<HorizontalLayout>("HorizontalLayout",
                                            "its active children in one centred row, spacing apart")
        .Add("spacing", &HorizontalLayout::spacing, FieldRange::AtLeast(0));
}

} // namespace Zelvane::Platform::UI
