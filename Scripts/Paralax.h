#pragma once
// Slides two wide background images by a tenth of their width over a pager's
// whole page range, the first to the left and the second to the right.

#include "Scripts/CustomSlider.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::Calendar {

class Paralax : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    Platform::Ref<CustomSlider> mainSlider;
    Platform::Ref<Platform::UI::RectTransform> paralaxImage;
    Platform::Ref<Platform::UI::RectTransform> paralaxImage2;

    // Deactivates the pager, then the parent of this component's object. The
    // pager only resets: no end-of-hide hooks, no setting, no next pager.
    void CloseOnBoarding();

protected:
    void Update() override;
};

} // namespace Zelvane::Calendar
