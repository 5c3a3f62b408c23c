#pragma once
// A radial progress widget: a ring image that closes on the value a little every
// frame and a percentage text that counts to it with a tween. Driven to its
// maximum, it runs onProgressComplete, fades itself out and then switches off
// its parent object.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/ui/HookList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"

class RadialFill : public Zelvane::Platform::Component {
public:
    static constexpr float maxValue = 100;
    static constexpr float kFadeOutDuration = 1;

    Zelvane::Platform::Ref<Zelvane::Platform::UI::Image> fillImage;
    Zelvane::Platform::Ref<Zelvane::Platform::UI::RichTextLabel> displayText;
    float minValue = 0;
    float textTweenDuration = 0; // seconds
    Zelvane::Platform::Tweening::Ease textEaseType = Zelvane::Platform::Tweening::kDefaultEase;
    float uiPercantage = 0; // the percentage the text shows, moved by the tweens
    Zelvane::Platform::UI::HookList<> onProgressComplete;
    Zelvane::Platform::Ref<Zelvane::Platform::UI::Image> background;
    Zelvane::Platform::Ref<Zelvane::Platform::UI::Image> circle;
    Zelvane::Platform::Ref<Zelvane::Platform::UI::RichTextLabel> loadingText;
    float lerpTime = 0.1f; // share of the ring's remaining gap closed per frame

    float CurrentValue() const { return _currentValue; }
    // Clamps the value and tweens the text to it; a value of maxValue or more
    // completes the widget when its tween lands. Earlier tweens keep running.
    void setCurrentValue(float value);

protected:
    void Start() override;
    void Update() override;

private:
    void OnProgressComplete();

    float _currentValue = 0;
};
