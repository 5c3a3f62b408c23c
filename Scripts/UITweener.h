#pragma once
// Moves, resizes and recolours the information panel: the bottom panel slides in
// and out, collapses and expands, its two pages slide sideways and its tabs
// recolour. The bottom panel is shown only while the device is held upright.

#include <functional>

#include "Scripts/DeviceOrientationTrigger.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::Calendar {

class UITweener : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    using Ease = Platform::Tweening::Ease;
    using RectRef = Platform::Ref<Platform::UI::RectTransform>;
    using ImageRef = Platform::Ref<Platform::UI::Image>;

    Platform::Ref<DeviceOrientationTrigger> orientationTrigger;
    bool suitableOrientation = true; // state: false while the device is in landscape
    bool targetAvailable = false;    // show the bottom panel again on the return to portrait

    RectRef mainPanel;
    RectRef artistInfoPanel;
    RectRef pictureInfoPanel;
    RectRef artistTitlePanel;
    RectRef pictureTitlePanel;

    RectRef mainButtonTransform;
    RectRef mainButtonIconTransform;
    float mainButtonDownPositionY = 0;
    float mainButtonUpPositionY = 0;
    Ease mainButtonDownEase = Platform::Tweening::kDefaultEase;
    Ease mainButtoUpEase = Platform::Tweening::kDefaultEase;
    float iconRotationTweenDuration = 0;

    ImageRef artistButtonFill;
    ImageRef pictureButtonFill;
    ImageRef artistButtonIcon;
    ImageRef pictureButtonIcon;
    float buttonTweenDuration = 0;
    Platform::Color activeButtonFillColor;
    Platform::Color inactiveButtonFillColor;
    Platform::Color activeButtonIconColor;
    Platform::Color inactiveButtonIconColor;
    Ease buttonTweenEaseType = Platform::Tweening::kDefaultEase;

    ImageRef instagramButton;

    bool isPanelOpened = false; // state: the panel is expanded
    bool isAnimateNow = false;  // state: an expand or collapse is running
    float openStateHeight = 0;
    float closedStateHeight = 0;
    float duration = 0;
    Ease easeType = Platform::Tweening::kDefaultEase;

    float infoPanelTweenDuration = 0;
    Ease infoPanelEaseType = Platform::Tweening::kDefaultEase;
    float bottomPanelMoveDuration = 0;
    Ease bottomPanelEaseType = Platform::Tweening::kDefaultEase;
    bool isBottomPanelVisible = false; // state: the bottom panel is up

    // Anchored Y of the bottom panel when shown and when hidden below the screen.
    static constexpr float kShownPositionY = 102;
    static constexpr float kHiddenPositionY = -416;

    void ShowBottomPanel();
    void HideBottomPanel();
    // 1 opens only; any other value toggles.
    void TurnPanelState(int triggerButton);
    // true expands, false collapses, whatever the panel's state.
    void TurnPanelState(bool value);
    void ShowArtistInfo();
    void ShowPictureInfo();

    void ShowMainPanel(std::function<void()> onComplete);
    void HideMainPanel(std::function<void()> onComplete);
    void MainButtonUp(std::function<void()> onComplete);
    void MainButtonDown(std::function<void()> onComplete);

protected:
    void Start() override;

private:
    void Expand();
    void Collapse();
    // The page tweens shared by ShowArtistInfo and ShowPictureInfo.
    void SlidePages(float artistX, float pictureX);
    void RecolourTabs(Platform::Color artistFill, Platform::Color pictureFill, Platform::Color artistIcon,
                      Platform::Color pictureIcon);
    // Links the tween to this component, so no callback runs after it is destroyed.
    Platform::Tweening::TweenHandle Own(const Platform::Tweening::TweenHandle& tween);

    Platform::Tweening::TweenHandle _instagramButtonTween;
};

} // namespace Zelvane::Calendar
