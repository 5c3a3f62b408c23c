#pragma once
// An onboarding pager as an authored scene wires it: a full-screen canvas, the
// pager's object (full screen, so the page pitch is the screen width of 1080 px)
// with its pages, an optional row of dots and one group shown inversely to the
// pager. Every hook list writes its name into `journal`. Frames are 0.016 s, the
// pager's reference frame time, unless a test says otherwise.

#include <functional>
#include <string>
#include <vector>

#include "Scripts/CustomSlider.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/TouchService.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace PagerTesting {

using namespace Zelvane::Platform;
using Zelvane::Calendar::CustomSlider;
using Direction = CustomSlider::OVERSWIPE_DIRECTION;
using UI::GroupFader;
using UI::RectTransform;
using UI::Toggle;

inline constexpr float kFrame = 0.016f;
inline constexpr float kScreenWidth = 1080;
inline constexpr float kFingerY = 960;

struct PagerScene {
    PagerScene() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
        engine.GetService<Storage>().setDataFolder(dataFolder.path());
        canvas = &engine.scene().CreateObject("Canvas");
        FullScreen(canvas->AddComponent<RectTransform>());
    }

    static void FullScreen(RectTransform& rect) {
        rect.setAnchors({0, 0}, {1, 1});
        rect.setSizeDelta({0, 0});
    }

    RectTransform& Rect(const std::string& name, SceneObject& parent, bool active = true) {
        RectTransform& rect =
            engine.scene().CreateObject(name, &parent, active).AddComponent<RectTransform>();
        FullScreen(rect);
        return rect;
    }

    // A pager of `pageCount` pages (and `dotCount` dots), configured before it
    // becomes active, as the authored values are. `active` false leaves it inactive.
    CustomSlider& Build(int pageCount, const std::function<void(CustomSlider&)>& configure = {},
                        int dotCount = 0, bool active = true, const std::string& name = "Pager") {
        SceneObject& object = engine.scene().CreateObject(name, canvas, false);
        RectTransform& rect = object.AddComponent<RectTransform>();
        FullScreen(rect);
        CustomSlider& pager = object.AddComponent<CustomSlider>();
        pager.hitTestObject = &rect;
        for (int i = 0; i < pageCount; ++i)
            pager.pages.emplace_back(&Rect(name + " page " + std::to_string(i), object));
        for (int i = 0; i < dotCount; ++i)
            pager.dots.emplace_back(
                &engine.scene().CreateObject("Dot " + std::to_string(i), canvas).AddComponent<Toggle>());
        otherGroup = &engine.scene().CreateObject(name + " backdrop", canvas).AddComponent<GroupFader>();
        pager.otherGroups.emplace_back(otherGroup);
        Record(pager, name == "Pager" ? "" : name + " ");
        if (configure) configure(pager);
        if (active) object.SetActive(true);
        slider = &pager;
        return pager;
    }

    void Record(CustomSlider& pager, const std::string& prefix) {
        pager.OnStartShow.AddAuthoredCallback([this, prefix] { journal.push_back(prefix + "OnStartShow"); });
        pager.OnEndShow.AddAuthoredCallback([this, prefix] { journal.push_back(prefix + "OnEndShow"); });
        pager.OnStartHide.AddAuthoredCallback([this, prefix] { journal.push_back(prefix + "OnStartHide"); });
        pager.OnEndHide.AddAuthoredCallback([this, prefix] { journal.push_back(prefix + "OnEndHide"); });
    }

    void Frame(float dt = kFrame) { engine.Tick(dt); }
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) engine.Tick(dt);
    }

    // A finger put down at `xs[0]`, moved to each further x in the following
    // frames, and lifted in the frame after the last move.
    void Drag(const std::vector<float>& xs) {
        TouchService& touches = engine.GetService<TouchService>();
        const int finger = touches.TouchDown({xs.front(), kFingerY});
        Frame();
        for (std::size_t i = 1; i < xs.size(); ++i) {
            touches.TouchMove(finger, {xs[i], kFingerY});
            Frame();
        }
        touches.TouchUp(finger);
        Frame();
    }

    // `frames` moves of `step` pixels each from `fromX` (negative steps move the finger left).
    static std::vector<float> Path(float fromX, float step, int frames) {
        std::vector<float> xs{fromX};
        for (int i = 1; i <= frames; ++i) xs.push_back(fromX + step * static_cast<float>(i));
        return xs;
    }

    bool PagerActive() const { return slider->gameObject().activeSelf(); }

    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const LogEntry& entry : log) messages.push_back(entry.message);
        return messages;
    }

    // Declared before the engine, which outlives nothing here: tearing the scene
    // down still disables the pager, and its hooks write to these.
    TemporaryFolder dataFolder{"zelvane-pager-test"};
    std::vector<LogEntry> log;
    std::vector<std::string> journal;
    Engine engine;
    SceneObject* canvas = nullptr;
    CustomSlider* slider = nullptr;
    GroupFader* otherGroup = nullptr;
};

} // namespace PagerTesting
