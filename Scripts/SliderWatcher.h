#pragma once
// Fades a UI group in and out over a window of a pager's positions: hidden at
// or outside the window's edges, rising to full alpha at its first centre and
// falling again after its second.

#include "Scripts/CustomSlider.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/GroupFader.h"

namespace Zelvane::Calendar {

class SliderWatcher : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    Platform::Ref<CustomSlider> slider;
    float minPageIndex = -0.1f;
    float centerPageIndex = 0; // kept within minPageIndex..maxPageIndex
    float centerPageIndex2 = 0;
    float maxPageIndex = 0.2f;
    bool useSetActive = false;
    bool useBlockraycast = true;
    Platform::Ref<Platform::UI::GroupFader> group; // the watcher's own group when unset

protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace Zelvane::Calendar
