#pragma once
// Fills two logo images to full over 3 seconds when it starts, side by side,
// then runs OnCompleteEvent once.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/ui/HookList.h"
#include "platform/ui/Image.h"

namespace Zelvane::Calendar {

class TweenFill : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    static constexpr float kFillDuration = 3;

    Platform::Ref<Platform::UI::Image> logoImage;
    Platform::Ref<Platform::UI::Image> logoImage2;
    Platform::Tweening::Ease easeType = Platform::Tweening::kDefaultEase;
    Platform::UI::HookList<> OnCompleteEvent;

protected:
    void Start() override;
};

} // namespace Zelvane::Calendar
