/*
 * Turns a pager position into the visibility of a group. Start looks for a group on this object
 * when none was authored; LateUpdate then repairs the window limits, reads the slider's pageIndex
 * and sets alpha, plus raycast blocking and the active state where those options are on.
 */
#include "Scripts/SliderWatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Calendar {

void SliderWatcher::Start() {
    if (!group) group = gameObject().GetComponent<Platform::UI::GroupFader>();
}

void SliderWatcher::LateUpdate() {
    float center = centerPageIndex;
    // The limits are put in order first because std::clamp needs its low bound no greater than its
    // high one. The corrected values are written back to the fields.
    if (minPageIndex > maxPageIndex) {
        maxPageIndex = minPageIndex;
        center = minPageIndex;
    }
    centerPageIndex = std::clamp(center, minPageIndex, maxPageIndex);

    if (!group) {
        // With no group there is nothing to fade, so the watcher switches itself off.
        setEnabled(false);
        return;
    }
    if (!slider) return;

    const float p = slider->pageIndex;
    const float min = minPageIndex, c1 = centerPageIndex, c2 = centerPageIndex2, max = maxPageIndex;
    Platform::SceneObject& groupObject = group->gameObject();

    if (p <= min || p >= max) {
        group->alpha = 0;
        if (useSetActive && groupObject.activeSelf()) groupObject.SetActive(false);
        if (useBlockraycast) group->blocksRaycasts = false;
        return;
    }

    if (useSetActive && !groupObject.activeSelf()) groupObject.SetActive(true);
    if (useBlockraycast) group->blocksRaycasts = true;
    // Neither division can be by zero: p is strictly inside min..max, so p <= c1 implies c1 > min,
    // and p > c2 implies max > c2. With the defaults, p = 0.1 gives (0.2 - 0.1) / (0.2 - 0) = 0.5.
    if (p <= c1)
        group->alpha = std::fabs((p - min) / (c1 - min));
    else if (p <= c2)
        group->alpha = 1;
    else
        group->alpha = std::fabs((max - p) / (max - c2));
}

Platform::ComponentType SliderWatcher::Describe() {
    return Platform::ComponentTable<SliderWatcher>("SliderWatcher",
                                                   "fades its group in around chosen pages of a pager")
        .Add("slider", &SliderWatcher::slider)
        .Add("minPageIndex", &SliderWatcher::minPageIndex)
        .Add("centerPageIndex", &SliderWatcher::centerPageIndex)
        .Add("centerPageIndex2", &SliderWatcher::centerPageIndex2)
        .Add("maxPageIndex", &SliderWatcher::maxPageIndex)
        .Add("useSetActive", &SliderWatcher::useSetActive)
        .Add("useBlockraycast", &SliderWatcher::useBlockraycast)
        .Add("group", &SliderWatcher::group);
}

} // namespace Zelvane::Calendar
