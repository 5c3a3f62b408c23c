/*
 * Shows one progress value in two ways that run independently: Update eases the ring towards it
 * frame by frame, while a tween started by setCurrentValue counts the text. Completion hangs on
 * the text tween, not on the ring, so the hooks and the fade-out begin when the count lands,
 * wherever the ring then is.
 */
#include "Scripts/ProgressBar/RadialFill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/ProgressBar/RadialProgress.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenFields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiFields.h"

namespace P = Zelvane::Platform;
namespace Tweening = Zelvane::Platform::Tweening;

void RadialFill::Start() {
    // Replaces a value set before Start; the clamp turns 0 into minValue when that is higher.
    setCurrentValue(0);
    // onProgressComplete always exists here: an unwired list is simply empty.
}

void RadialFill::Update() {
    if (!fillImage) return;
    const float fill = fillImage->fillAmount();
    // For a value of 50 and a lerpTime of 0.1, an empty ring goes to 0.05, then 0.095, each step
    // covering a tenth of what is left to 0.5.
    fillImage->setFillAmount(fill + (_currentValue / maxValue - fill) * P::Clamp01(lerpTime));
}

void RadialFill::setCurrentValue(float value) {
    // std::clamp needs minValue to be no greater than maxValue; otherwise its behaviour is
    // undefined.
    _currentValue = std::clamp(value, minValue, maxValue);
    auto tween =
        Tweening::To<float>(
            engine(), [this] { return uiPercantage; }, [this](float percent) { uiPercantage = percent; },
            _currentValue / maxValue * 100, textTweenDuration, this)
            ->SetEase(textEaseType)
            ->OnUpdate([this] {
                if (displayText) displayText->setText(std::to_string(std::lround(uiPercantage)) + "%");
            })
            ->SetFacts({&gameObject(), "percentage", Tweening::Percent{_currentValue / maxValue * 100},
                        textTweenDuration});
    // Tests the value as passed in, so 120 completes just as 100 does. The handler is attached
    // before Play so that it is in place when the tween runs.
    if (value >= maxValue) tween->OnComplete([this] { OnProgressComplete(); });
    tween->Play();
}

void RadialFill::OnProgressComplete() {
    onProgressComplete.Invoke();
    if (background) Tweening::FadeTo(*background, 0, kFadeOutDuration)->Play();
    if (circle) Tweening::FadeTo(*circle, 0, kFadeOutDuration)->Play();
    if (loadingText) Tweening::FadeTo(*loadingText, 0, kFadeOutDuration)->Play();
    // This fade also carries the last step: its end switches off the parent, and with it this
    // widget. It lasts as long as the other three, which start just before it.
    if (displayText)
        Tweening::FadeTo(*displayText, 0, kFadeOutDuration)
            ->SetLink(*this)
            ->OnComplete([this] {
                if (P::SceneObject* parent = gameObject().parent()) parent->SetActive(false);
            })
            ->Play();
    engine().log().Info("Progress Complete TOTALLY", this);
}

// The table belongs to the derived class, though the fields it lists are declared in RadialFill.
// maxValue is a constant and uiPercantage is moved by the tweens, so neither is listed.
Zelvane::Platform::ComponentType Zelvane::Calendar::RadialProgress::Describe() {
    using Zelvane::Platform::FieldRange;
    return Zelvane::Platform::ComponentTable<RadialProgress>("RadialProgress",
                                                             "a ring filling to a percentage, with its text")
        .Add("fillImage", &RadialFill::fillImage)
        .Add("displayText", &RadialFill::displayText)
        .Add("minValue", &RadialFill::minValue)
        .Add("textTweenDuration", &RadialFill::textTweenDuration, FieldRange::AtLeast(0))
        .Add("textEaseType", &RadialFill::textEaseType)
        .Add("onProgressComplete", &RadialFill::onProgressComplete)
        .Add("background", &RadialFill::background)
        .Add("circle", &RadialFill::circle)
        .Add("loadingText", &RadialFill::loadingText)
        .Add("lerpTime", &RadialFill::lerpTime, FieldRange::Between(0, 1));
}
