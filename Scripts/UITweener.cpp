/*
 * Drives the information panel with tweens: the whole panel slides in and out, folds open and
 * shut, and switches between an artist and a picture page. Orientation events lead to the slide,
 * and TurnPanelState leads to the fold. Three flags tie these together: isBottomPanelVisible and
 * isPanelOpened change when a tween completes, not when it starts, while isAnimateNow is raised at
 * the start of a fold and lowered at its end to refuse overlapping folds. Page switching is
 * independent of all three.
 */
#include "Scripts/UITweener.h"

#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenFields.h"
#include "platform/tween/Tweens.h"

namespace Zelvane::Calendar {

namespace Tw = Platform::Tweening;
using Platform::Color;

namespace {

constexpr float kCollapseButtonDelay = 0.1f;
constexpr float kInstagramFadeOutDuration = 0.1f;
// Used when the panel is hidden while open, to let the fold get under way before the slide begins.
constexpr float kSlideOutAfterCollapseDelay = 0.6f;
// Fading from 0 to 1.3, the alpha passes 1 at about 77% of the eased progress (1 / 1.3).
constexpr float kInstagramShownAlpha = 1.3f; // above 1 on purpose: fully visible before the fade ends
// Distance in screen widths at which the unselected page is parked; on a screen 1080 wide that is
// 3240.
constexpr float kOffPageScreens = 3;
constexpr float kExpandedIconAngle = 180;

// An unset or destroyed widget reference is an authoring fault: fail with its
// name (the engine logs it) instead of touching a missing object.
template <class T> T& Required(const Platform::Ref<T>& reference, const char* field) {
    if (!reference)
        throw Platform::InvalidOperationException(std::string("UITweener.") + field + " is not set");
    return *reference;
}

} // namespace

// Links the tween to this component, as several completion callbacks capture this. It returns the
// handle so that calls can be chained.
Tw::TweenHandle UITweener::Own(const Tw::TweenHandle& tween) { return tween->SetLink(*this); }

void UITweener::Start() {
    // Without a trigger no listeners are added, and suitableOrientation keeps the value it has.
    if (!orientationTrigger) return;
    orientationTrigger->onOrientationPortrait.AddListener([this] {
        // Set before the call because ShowBottomPanel returns at once while this is false.
        suitableOrientation = true;
        if (targetAvailable) ShowBottomPanel();
    });
    orientationTrigger->onOrientationLandscape.AddListener([this] {
        // Cleared first, so a request to show the panel is refused from here on, even while it is
        // still sliding out.
        suitableOrientation = false;
        HideBottomPanel();
    });
}

void UITweener::ShowBottomPanel() {
    if (isBottomPanelVisible || !suitableOrientation) return;
    // No guard against a slide still running: each call until the first completes starts another.
    Own(Tw::AnchorPosY(Required(mainPanel, "mainPanel"), kShownPositionY, bottomPanelMoveDuration))
        ->SetEase(bottomPanelEaseType)
        ->OnComplete([this] { isBottomPanelVisible = true; })
        ->Play();
}

void UITweener::HideBottomPanel() {
    // Built but not yet played, so that a delay can still be added below. The panel counts as
    // visible until this slide completes, which is what lets the fold below pass the visibility
    // check in TurnPanelState.
    const Tw::TweenHandle slide =
        Own(Tw::AnchorPosY(Required(mainPanel, "mainPanel"), kHiddenPositionY, bottomPanelMoveDuration))
            ->SetEase(bottomPanelEaseType)
            ->OnComplete([this] { isBottomPanelVisible = false; });
    if (isPanelOpened) {
        slide->SetDelay(kSlideOutAfterCollapseDelay);
        // The literal false selects the bool overload, which means fold shut. An int 0 would
        // select the toggling overload instead.
        TurnPanelState(false);
    }
    slide->Play();
}

void UITweener::TurnPanelState(int triggerButton) {
    if (isAnimateNow || !isBottomPanelVisible) return;
    // Trigger 1 can only open; other values toggle. With the panel open, 1 does nothing and 0
    // collapses it; with it closed, both expand it. This return must stay above the next line, or
    // isAnimateNow would be raised with no tween to lower it.
    if (triggerButton == 1 && isPanelOpened) return;
    isAnimateNow = true;
    if (isPanelOpened)
        Collapse();
    else
        Expand();
}

// Goes to the requested state without checking the current one, so asking for true on an open
// panel plays the expansion again.
void UITweener::TurnPanelState(bool value) {
    if (isAnimateNow || !isBottomPanelVisible) return;
    isAnimateNow = true;
    if (value)
        Expand();
    else
        Collapse();
}

void UITweener::Expand() {
    // The flags follow the height tween. The button animation started below runs beside it and
    // reports nothing back, so its length does not affect when the next fold is accepted.
    ShowMainPanel([this] {
        isPanelOpened = true;
        isAnimateNow = false;
    });
    MainButtonDown(nullptr);
}

void UITweener::Collapse() {
    // isPanelOpened stays true until the fold has finished, and isAnimateNow keeps further folds
    // out until then.
    HideMainPanel([this] {
        isPanelOpened = false;
        isAnimateNow = false;
    });
    MainButtonUp(nullptr);
}

void UITweener::ShowMainPanel(std::function<void()> onComplete) {
    Platform::UI::RectTransform& panel = Required(mainPanel, "mainPanel");
    // Only the height is animated; the width is the one the panel has at the time of the call.
    Own(Tw::SizeDeltaTo(panel, {panel.sizeDelta().x, openStateHeight}, duration))
        ->SetEase(easeType)
        ->OnComplete([this, onComplete = std::move(onComplete)] {
            // Runs before the fade starts, so the panel already counts as open and idle while the
            // button is still fading in. A collapse can therefore begin during that fade, and the
            // handle is kept so HideMainPanel can stop it.
            if (onComplete) onComplete();
            _instagramButtonTween =
                Own(Tw::FadeTo(Required(instagramButton, "instagramButton"), kInstagramShownAlpha, duration))
                    ->SetEase(easeType)
                    ->Play();
        })
        ->Play();
}

void UITweener::HideMainPanel(std::function<void()> onComplete) {
    // A fade-in still running would otherwise go on changing the same alpha as the fade-out
    // started next.
    if (_instagramButtonTween && _instagramButtonTween->IsPlaying()) _instagramButtonTween->Pause();
    _instagramButtonTween =
        Own(Tw::FadeTo(Required(instagramButton, "instagramButton"), 0, kInstagramFadeOutDuration))->Play();
    Platform::UI::RectTransform& panel = Required(mainPanel, "mainPanel");
    // Runs alongside the button's fade-out, without waiting for it. The callback belongs to the
    // height tween, so its end marks the end of the fold.
    Own(Tw::SizeDeltaTo(panel, {panel.sizeDelta().x, closedStateHeight}, duration))
        ->SetEase(easeType)
        ->OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        })
        ->Play();
}

// Turns the icon and raises the button at the same time, each with its own duration. onComplete
// follows the button's move, not the icon's turn, and may be empty.
void UITweener::MainButtonDown(std::function<void()> onComplete) {
    Platform::Transform& icon = Required(mainButtonIconTransform, "mainButtonIconTransform").transform();
    Own(Tw::LocalRotateTo(icon, {0, 0, kExpandedIconAngle}, iconRotationTweenDuration))
        ->SetEase(mainButtoUpEase)
        ->Play();
    Own(Tw::AnchorPosY(Required(mainButtonTransform, "mainButtonTransform"), mainButtonUpPositionY,
                       buttonTweenDuration))
        ->SetEase(mainButtoUpEase)
        ->OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        })
        ->Play();
}

void UITweener::MainButtonUp(std::function<void()> onComplete) {
    Platform::Transform& icon = Required(mainButtonIconTransform, "mainButtonIconTransform").transform();
    // Icon and button get the same delay, so they set off together, slightly after the panel
    // begins to shrink.
    Own(Tw::LocalRotateTo(icon, {0, 0, 0}, iconRotationTweenDuration))
        ->SetEase(mainButtonDownEase)
        ->SetDelay(kCollapseButtonDelay)
        ->Play();
    Own(Tw::AnchorPosY(Required(mainButtonTransform, "mainButtonTransform"), mainButtonDownPositionY,
                       buttonTweenDuration))
        ->SetEase(mainButtonDownEase)
        ->SetDelay(kCollapseButtonDelay)
        ->OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        })
        ->Play();
}

void UITweener::ShowArtistInfo() {
    // The width is read on each call, so the distance suits the present screen size. The picture
    // page is parked at positive x here, and ShowPictureInfo parks the artist page at negative x,
    // so the two pages leave on opposite sides.
    const float offPage = kOffPageScreens * static_cast<float>(engine().screen().width);
    SlidePages(0, offPage);
    RecolourTabs(activeButtonFillColor, inactiveButtonFillColor, activeButtonIconColor,
                 inactiveButtonIconColor);
}

void UITweener::ShowPictureInfo() {
    const float offPage = -kOffPageScreens * static_cast<float>(engine().screen().width);
    SlidePages(offPage, 0);
    RecolourTabs(inactiveButtonFillColor, activeButtonFillColor, inactiveButtonIconColor,
                 activeButtonIconColor);
}

void UITweener::SlidePages(float artistX, float pictureX) {
    const auto slide = [this](const RectRef& page, const char* field, float x) {
        Own(Tw::AnchorPosX(Required(page, field), x, infoPanelTweenDuration))
            ->SetEase(infoPanelEaseType)
            ->Play();
    };
    // Each title gets the same x as its page, so the pair moves as one. The field name is passed
    // along for the error that Required throws when a reference is unset.
    slide(artistInfoPanel, "artistInfoPanel", artistX);
    slide(pictureInfoPanel, "pictureInfoPanel", pictureX);
    slide(artistTitlePanel, "artistTitlePanel", artistX);
    slide(pictureTitlePanel, "pictureTitlePanel", pictureX);
}

void UITweener::RecolourTabs(Color artistFill, Color pictureFill, Color artistIcon, Color pictureIcon) {
    const auto tint = [this](const ImageRef& fill, const char* field, Color color) {
        Own(Tw::ColorTo(Required(fill, field), color, buttonTweenDuration))
            ->SetEase(buttonTweenEaseType)
            ->Play();
    };
    tint(artistButtonFill, "artistButtonFill", artistFill);
    tint(pictureButtonFill, "pictureButtonFill", pictureFill);
    // The icons change colour at once, while the fills above take buttonTweenDuration to get
    // there.
    Required(artistButtonIcon, "artistButtonIcon").setColor(artistIcon);
    Required(pictureButtonIcon, "pictureButtonIcon").setColor(pictureIcon);
}

Platform::ComponentType UITweener::Describe() {
    using Platform::FieldRange;
    // TurnPanelState is overloaded, so a lambda with an int parameter is registered to pick the
    // trigger version. The durations are limited to zero or more; the positions, heights and
    // colours carry no range.
    return Platform::ComponentTable<UITweener>("UITweener",
                                               "slides, folds and recolours the information panel")
        .Add("orientationTrigger", &UITweener::orientationTrigger)
        .Add("mainPanel", &UITweener::mainPanel)
        .Add("artistInfoPanel", &UITweener::artistInfoPanel)
        .Add("pictureInfoPanel", &UITweener::pictureInfoPanel)
        .Add("artistTitlePanel", &UITweener::artistTitlePanel)
        .Add("pictureTitlePanel", &UITweener::pictureTitlePanel)
        .Add("mainButtonTransform", &UITweener::mainButtonTransform)
        .Add("mainButtonIconTransform", &UITweener::mainButtonIconTransform)
        .Add("mainButtonDownPositionY", &UITweener::mainButtonDownPositionY)
        .Add("mainButtonUpPositionY", &UITweener::mainButtonUpPositionY)
        .Add("mainButtonDownEase", &UITweener::mainButtonDownEase)
        .Add("mainButtoUpEase", &UITweener::mainButtoUpEase)
        .Add("iconRotationTweenDuration", &UITweener::iconRotationTweenDuration, FieldRange::AtLeast(0))
        .Add("artistButtonFill", &UITweener::artistButtonFill)
        .Add("pictureButtonFill", &UITweener::pictureButtonFill)
        .Add("artistButtonIcon", &UITweener::artistButtonIcon)
        .Add("pictureButtonIcon", &UITweener::pictureButtonIcon)
        .Add("buttonTweenDuration", &UITweener::buttonTweenDuration, FieldRange::AtLeast(0))
        .Add("activeButtonFillColor", &UITweener::activeButtonFillColor)
        .Add("inactiveButtonFillColor", &UITweener::inactiveButtonFillColor)
        .Add("activeButtonIconColor", &UITweener::activeButtonIconColor)
        .Add("inactiveButtonIconColor", &UITweener::inactiveButtonIconColor)
        .Add("buttonTweenEaseType", &UITweener::buttonTweenEaseType)
        .Add("instagramButton", &UITweener::instagramButton)
        .Add("openStateHeight", &UITweener::openStateHeight)
        .Add("closedStateHeight", &UITweener::closedStateHeight)
        .Add("duration", &UITweener::duration, FieldRange::AtLeast(0))
        .Add("easeType", &UITweener::easeType)
        .Add("infoPanelTweenDuration", &UITweener::infoPanelTweenDuration, FieldRange::AtLeast(0))
        .Add("infoPanelEaseType", &UITweener::infoPanelEaseType)
        .Add("bottomPanelMoveDuration", &UITweener::bottomPanelMoveDuration, FieldRange::AtLeast(0))
        .Add("bottomPanelEaseType", &UITweener::bottomPanelEaseType)
        .Operation<int>("TurnPanelState", "TRIGGER",
                        [](UITweener& ui, int trigger) { ui.TurnPanelState(trigger); })
        .Operation("ShowArtistInfo", &UITweener::ShowArtistInfo)
        .Operation("ShowPictureInfo", &UITweener::ShowPictureInfo);
}

} // namespace Zelvane::Calendar
