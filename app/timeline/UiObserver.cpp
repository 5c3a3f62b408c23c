#include "app/timeline/UiObserver.h"

#include <limits>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"

namespace Zelvane::App {

using Platform::Tweening::Tween;
using Platform::Tweening::TweenRunner;

namespace {
// Tweens that say what they move; an undescribed tween is internal machinery.
bool Described(const Tween& tween) { return !tween.description().empty(); }

std::string Delay(const Tween& tween) {
    if (tween.delay() <= 0) return "";
    char text[48];
    std::snprintf(text, sizeof text, " after %g s", tween.delay());
    return text;
}
} // namespace

UiObserver::UiObserver(Platform::Engine& engine, Timeline& timeline) : _engine(engine), _timeline(timeline) {
    TweenRunner& tweens = engine.GetService<TweenRunner>();
    _tweenStarted = tweens.started().Subscribe([this](const Tween& tween) { TweenStarted(tween); });
    _tweenEnded = tweens.ended().Subscribe([this](const Tween& tween) { TweenEnded(tween); });
    _sceneLoaded = engine.sceneLoaded.Subscribe([this](Platform::Scene& scene) { Attach(scene); });
    _earlyFlushHook = engine.AddFrameHook(Platform::FramePhase::EarlyUpdate,
                                          [this] { FlushTexts(_engine.time().frameCount); });
    _flushHook = engine.AddFrameHook(Platform::FramePhase::EndOfFrame,
                                     [this] { FlushTexts(std::numeric_limits<long>::max()); });
}

UiObserver::~UiObserver() {
    _engine.RemoveFrameHook(_earlyFlushHook);
    _engine.RemoveFrameHook(_flushHook);
    _engine.sceneLoaded.Unsubscribe(_sceneLoaded);
    TweenRunner& tweens = _engine.GetService<TweenRunner>();
    tweens.started().Unsubscribe(_tweenStarted);
    tweens.ended().Unsubscribe(_tweenEnded);
}

namespace {
// "Canvas/Panel anchoredPosition.y to 102 over 0.5 s" is about "Canvas/Panel anchoredPosition.y".
std::string Subject(const std::string& description) {
    return description.substr(0, description.find(" to "));
}
} // namespace

void UiObserver::TweenStarted(const Tween& tween) {
    if (!Described(tween)) return;
    Driven& driven = _driven[Subject(tween.description())];
    const std::string shown = tween.description() + Delay(tween);
    const long frame = _engine.time().frameCount;
    const bool drivenOn = driven.latest && driven.shown == shown && driven.frame == frame - 1;
    driven.latest = &tween;
    driven.frame = frame;
    if (drivenOn) return;
    driven.shown = shown;
    Stamp();
    _timeline.Emit("tween", shown, {{"tween", tween.description()}, {"state", "started"}});
}

void UiObserver::TweenEnded(const Tween& tween) {
    if (!Described(tween)) return;
    Driven& driven = _driven[Subject(tween.description())];
    if (driven.latest != &tween) return; // superseded by a later tween of the same property
    driven.latest = nullptr;
    Stamp();
    const char* how = tween.IsComplete() ? "reached" : "stopped";
    _timeline.Emit(how, tween.description(), {{"tween", tween.description()}, {"state", how}});
}

void UiObserver::FlushTexts(long writtenBefore) {
    for (const Written& written : _written) {
        if (written.frame >= writtenBefore) continue;
        auto [shown, first] = _shownTexts.try_emplace(written.label, written.text);
        if (!first && shown->second == written.text) continue;
        shown->second = written.text;
        _timeline.setStamp(written.frame, written.time);
        _timeline.Emit("text", written.name + " = \"" + written.text + "\"",
                       {{"label", written.name}, {"text", written.text}});
    }
    std::erase_if(_written,
                  [writtenBefore](const Written& written) { return written.frame < writtenBefore; });
}

void UiObserver::Stamp() { _timeline.setStamp(_engine.time().frameCount, _engine.time().time); }

void UiObserver::Attach(Platform::Scene& scene) {
    // Labels live as long as their scene, which outlives this subscription's use.
    std::vector<Platform::UI::RichTextLabel*> richLabels;
    std::vector<Platform::UI::TextLabel*> labels;
    for (Platform::SceneObject* root : scene.RootObjects()) {
        root->GetComponentsInChildren(richLabels, true);
        root->GetComponentsInChildren(labels, true);
    }
    _shownTexts.clear();
    _written.clear();
    const auto subscribe = [this](auto* label) {
        const void* key = label;
        label->textChanged.Subscribe([this, key, name = label->gameObject().name()](const std::string& text) {
            const Platform::Time& time = _engine.time();
            for (Written& written : _written)
                if (written.label == key && written.frame == time.frameCount) {
                    written.text = text;
                    return;
                }
            _written.push_back({key, name, text, time.frameCount, time.time});
        });
    };
    for (auto* label : richLabels) subscribe(label);
    for (auto* label : labels) subscribe(label);
}

} // namespace Zelvane::App
