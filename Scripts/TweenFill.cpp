/*
 * Animates the fill of up to two images from their current amount to 1. Start plays both tweens in
 * the same call with no delay between them, and the completion event hangs on the second one.
 */
#include "Scripts/TweenFill.h"

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenFields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Calendar {

namespace {

Platform::Tweening::TweenHandle FillTween(Platform::UI::Image& image) {
    // The getter and setter keep this raw pointer, so the image has to outlive their use.
    Platform::UI::Image* target = &image;
    return Platform::Tweening::To<float>(
               image.engine(), [target] { return target->fillAmount(); },
               [target](float value) { target->setFillAmount(value); }, 1.0f, TweenFill::kFillDuration,
               &image)
        ->SetFacts({&image.gameObject(), "fillAmount", 1.0f, TweenFill::kFillDuration});
}

} // namespace

void TweenFill::Start() {
    if (logoImage) FillTween(*logoImage)->SetEase(easeType)->Play();
    // OnCompleteEvent is invoked from this tween alone, so it does not run when logoImage2 is
    // unset. The callback uses this, hence the link to the component.
    if (logoImage2)
        FillTween(*logoImage2)
            ->SetEase(easeType)
            ->SetLink(*this)
            ->OnComplete([this] { OnCompleteEvent.Invoke(); })
            ->Play();
}

Platform::ComponentType TweenFill::Describe() {
    return Platform::ComponentTable<TweenFill>("TweenFill",
                                               "fills two logo images in turn, then runs its calls")
        .Add("logoImage", &TweenFill::logoImage)
        .Add("logoImage2", &TweenFill::logoImage2)
        .Add("easeType", &TweenFill::easeType)
        .Add("OnCompleteEvent", &TweenFill::OnCompleteEvent);
}

} // namespace Zelvane::Calendar
