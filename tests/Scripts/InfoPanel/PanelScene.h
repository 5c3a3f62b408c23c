/*
 * Builds a complete panel in a fresh Engine and gives tests the means to drive and measure it. The
 * constructor creates the objects, fills in by hand the references and settings that UITweener and
 * ContentManager need, and runs one frame so that the components have started. Tests then call the
 * tweener or turn the device, let time pass with Frames or Wait, and read positions, heights and
 * angles through the small accessors. Log entries and opened addresses are collected by
 * subscriptions for later comparison.
 */
#pragma once
// The information panel as the app's scene wires it: bottom panel, pages, tabs,
// main button, Instagram button, orientation trigger, presenter and link button.
// Every tween is linear so positions can be read off the clock; frames are 1/16 s
// so that times add up exactly.

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/DeviceOrientationTrigger.h"
#include "Scripts/Remastering/ContentManager.h"
#include "Scripts/SocialButton.h"
#include "Scripts/UITweener.h"
#include "platform/browser/Browser.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/DeviceOrientationService.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"

namespace InfoPanelTesting {

using namespace Zelvane::Platform;
using namespace Zelvane::Calendar;
using UI::Image;
using UI::RectTransform;
using UI::RichTextLabel;

inline constexpr float kFrame = 1.0f / 16;
// The four fill and icon colours all differ, so a tab left unchanged or given the wrong state
// fails a comparison.
inline const Color kActiveFill{1, 0, 0, 1}, kInactiveFill{0, 0, 1, 1};
inline const Color kActiveIcon{1, 1, 1, 1}, kInactiveIcon{0.5f, 0.5f, 0.5f, 1};

struct PanelScene {
    PanelScene() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        engine.GetService<Browser>().urlOpened.Subscribe(
            [this](const std::string& url) { opened.push_back(url); });

        SceneObject& canvas = engine.scene().CreateObject("Canvas");
        canvas.AddComponent<RectTransform>().setAnchors({0, 0}, {1, 1});
        trigger = &engine.scene().CreateObject("Orientation").AddComponent<DeviceOrientationTrigger>();

        mainPanel = &Rect("MainPanel", canvas);
        // Both vertical anchors lie on the bottom edge, so sizeDelta.y is the height itself, which
        // panelHeight() relies on, and with the pivot at the bottom the panel grows upwards.
        mainPanel->setAnchors({0, 0}, {1, 0});
        mainPanel->setPivot({0.5f, 0});
        mainPanel->setSizeDelta({0, 300});
        // The panel starts below the screen. TurnPanelState does nothing from here until
        // ShowBottomPanel has finished its slide.
        mainPanel->setAnchoredPosition({0, UITweener::kHiddenPositionY});
        SceneObject& panel = mainPanel->gameObject();

        SceneObject& tweenerObject = engine.scene().CreateObject("InfoPanel");
        tweener = &tweenerObject.AddComponent<UITweener>();
        UITweener& t = *tweener;
        t.orientationTrigger = trigger;
        t.mainPanel = mainPanel;
        t.artistInfoPanel = &Rect("ArtistInfo", panel);
        t.pictureInfoPanel = &Rect("PictureInfo", panel);
        t.artistTitlePanel = &Rect("ArtistTitle", panel);
        t.pictureTitlePanel = &Rect("PictureTitle", panel);
        t.mainButtonTransform = &Rect("MainButton", panel);
        t.mainButtonIconTransform = &Rect("MainButtonIcon", t.mainButtonTransform->gameObject());
        // The start position must equal mainButtonDownPositionY, because the tests take 250 as the
        // resting place of a collapsed panel's button. The way up to 1150 is 900 units.
        t.mainButtonTransform->setAnchoredPosition({0, 250});
        t.mainButtonDownPositionY = 250;
        t.mainButtonUpPositionY = 1150;
        t.iconRotationTweenDuration = 0.2f;
        t.artistButtonFill = &Widget<Image>("ArtistTabFill", panel);
        t.pictureButtonFill = &Widget<Image>("PictureTabFill", panel);
        t.artistButtonIcon = &Widget<Image>("ArtistTabIcon", panel);
        t.pictureButtonIcon = &Widget<Image>("PictureTabIcon", panel);
        t.buttonTweenDuration = 0.2f;
        t.activeButtonFillColor = kActiveFill;
        t.inactiveButtonFillColor = kInactiveFill;
        t.activeButtonIconColor = kActiveIcon;
        t.inactiveButtonIconColor = kInactiveIcon;
        t.instagramButton = &Widget<Image>("InstagramButton", panel);
        // Starts invisible, so any alpha above 0 in a test comes from the fade-in after an
        // expansion.
        t.instagramButton->setAlpha(0);
        // The closed height matches the 300 given to mainPanel above; an expansion covers 900
        // units in 0.4 s, so 0.25 s brings the height to 862.5.
        t.openStateHeight = 1200;
        t.closedStateHeight = 300;
        t.duration = 0.4f;
        t.infoPanelTweenDuration = 0.3f;
        t.bottomPanelMoveDuration = 0.5f;
        // Only tweens that take their ease from one of these fields become linear. The Instagram
        // fade-out reads none of them and keeps the library's default ease.
        for (auto* ease : {&t.mainButtonDownEase, &t.mainButtoUpEase, &t.buttonTweenEaseType, &t.easeType,
                           &t.infoPanelEaseType, &t.bottomPanelEaseType})
            *ease = Tweening::Ease::Linear;

        SceneObject& artistPage = t.artistInfoPanel->gameObject();
        SceneObject& frame = engine.scene().CreateObject("PhotoFrame", &artistPage);
        social = &engine.scene().CreateObject("SocialButton", &artistPage).AddComponent<SocialButton>();
        presenter = &engine.scene().CreateObject("ContentManager").AddComponent<ContentManager>();
        ContentManager& p = *presenter;
        p.gui = tweener;
        p.artistPhoto = &Widget<Image>("ArtistPhoto", frame);
        p.artistName = &Widget<RichTextLabel>("ArtistName", artistPage);
        p.artistCity = &Widget<RichTextLabel>("ArtistCity", artistPage);
        p.artistDescription = &Widget<RichTextLabel>("ArtistDescription", artistPage);
        p.socialButton = social;
        p.maleSprite = maleSprite;
        p.femaleSprite = femaleSprite;
        SceneObject& picturePage = t.pictureInfoPanel->gameObject();
        p.pictureName = &Widget<RichTextLabel>("PictureName", picturePage);
        p.picturePlace = &Widget<RichTextLabel>("PicturePlace", picturePage);
        p.pictureDescription = &Widget<RichTextLabel>("PictureDescription", picturePage);

        Frames(1); // first frame: components start, the tweener subscribes to the trigger
    }

    // The scene owns the component; the pointers kept from these references are valid only as long
    // as the engine member lives.
    RectTransform& Rect(const std::string& name, SceneObject& parent) {
        return engine.scene().CreateObject(name, &parent).AddComponent<RectTransform>();
    }
    template <class T> T& Widget(const std::string& name, SceneObject& parent) {
        SceneObject& object = engine.scene().CreateObject(name, &parent);
        object.AddComponent<RectTransform>();
        return object.AddComponent<T>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(kFrame);
    }
    // Runs whole frames for `seconds` (a multiple of 1/16 s, or the next one up).
    void Wait(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-4f))); }
    // Only changes what the service reports. The trigger notices on a later frame, and not before
    // its pause has run out if it has just raised an event, so run frames before checking the
    // effect.
    void Turn(DeviceOrientation orientation) {
        engine.GetService<DeviceOrientationService>().SetOrientation(orientation);
    }
    // Brings the panel up, collapsed, and settles every tween.
    void ShowCollapsed() {
        // The slide takes 0.5 s, exactly eight frames, so isBottomPanelVisible is set by the time
        // this returns. That holds only in a suitable orientation; in landscape the request is
        // refused.
        tweener->ShowBottomPanel();
        Wait(0.5f);
    }
    void ShowExpanded() {
        // The panel has to be fully up first, or the guard in TurnPanelState would drop the
        // expansion.
        ShowCollapsed();
        tweener->TurnPanelState(true);
        Wait(1); // expansion, then the Instagram fade-in that starts on its completion
    }
    float panelY() const { return mainPanel->anchoredPosition().y; }
    float panelHeight() const { return mainPanel->sizeDelta().y; }
    float buttonY() const { return tweener->mainButtonTransform->anchoredPosition().y; }
    // In degrees: about 0 when collapsed and 180 when expanded. Compare with a tolerance, as the
    // tests do.
    float iconAngle() const { return tweener->mainButtonIconTransform->transform().localEulerAngles().z; }
    // Counts the tweens of the whole engine, not just the panel's, so compare it with an earlier
    // count instead of a fixed number.
    std::size_t runningTweens() { return engine.GetService<Tweening::TweenRunner>().ActiveCount(); }

    // The order of these members matters: they are destroyed in reverse, so log and opened outlive
    // the engine whose subscriptions append to them through this.
    std::vector<LogEntry> log;
    std::vector<std::string> opened;
    SpriteRef maleSprite = std::make_shared<Sprite>(Sprite{"male", "", 64, 64});
    SpriteRef femaleSprite = std::make_shared<Sprite>(Sprite{"female", "", 64, 64});
    Engine engine;
    DeviceOrientationTrigger* trigger = nullptr;
    RectTransform* mainPanel = nullptr;
    UITweener* tweener = nullptr;
    ContentManager* presenter = nullptr;
    SocialButton* social = nullptr;
};

} // namespace InfoPanelTesting
