#include "app/timeline/UiObserver.h"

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
    _tweenStarted = tweens.started().Subscribe([this](const Tween& tween) {
        if (!Described(tween)) return;
        Stamp();
        _timeline.Emit("tween", tween.description() + Delay(tween), {{"tween", tween.description()}, {"state", "started"}});
    });
    _tweenEnded = tweens.ended().Subscribe([this](const Tween& tween) {
        if (!Described(tween)) return;
        Stamp();
        const char* how = tween.IsComplete() ? "reached" : "stopped";
        _timeline.Emit(how, tween.description(),
                       {{"tween", tween.description()}, {"state", how}});
    });
    _sceneLoaded = engine.sceneLoaded.Subscribe([this](Platform::Scene& scene) { Attach(scene); });
}

UiObserver::~UiObserver() {
    _engine.sceneLoaded.Unsubscribe(_sceneLoaded);
    TweenRunner& tweens = _engine.GetService<TweenRunner>();
    tweens.started().Unsubscribe(_tweenStarted);
    tweens.ended().Unsubscribe(_tweenEnded);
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
    const auto subscribe = [this](auto* label) {
        label->textChanged.Subscribe([this, name = label->gameObject().name()](const std::string& text) {
            Stamp();
            _timeline.Emit("text", name + " = \"" + text + "\"", {{"label", name}, {"text", text}});
        });
    };
    for (auto* label : richLabels) subscribe(label);
    for (auto* label : labels) subscribe(label);
}

} // namespace Zelvane::App
