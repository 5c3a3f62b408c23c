#pragma once
// Watches the UI for the timeline: tweens started and how they ended (panel
// moves, fades, page slides), and every text written to a label.

#include <map>
#include <string>
#include <vector>

#include "app/timeline/Timeline.h"
#include "platform/core/Engine.h"

namespace Zelvane::Platform::Tweening {
class Tween;
}

namespace Zelvane::App {

class UiObserver {
public:
    UiObserver(Platform::Engine& engine, Timeline& timeline);
    UiObserver(const UiObserver&) = delete;
    UiObserver& operator=(const UiObserver&) = delete;
    ~UiObserver();

private:
    void Attach(Platform::Scene& scene);
    void TweenStarted(const Platform::Tweening::Tween& tween);
    void TweenEnded(const Platform::Tweening::Tween& tween);
    void Stamp();

    Platform::Engine& _engine;
    Timeline& _timeline;
    Platform::SubscriptionId _sceneLoaded = 0;
    Platform::SubscriptionId _tweenStarted = 0;
    Platform::SubscriptionId _tweenEnded = 0;
    // Per moved property ("Canvas/Panel anchoredPosition.y"), the tween last shown:
    // a property driven anew every frame shows each new target once, and only the
    // latest tween's end.
    std::map<std::string, const Platform::Tweening::Tween*> _latest;
    std::map<std::string, std::string> _lastShown;
    // Texts written this frame, shown at its end: the last text of each label,
    // when it differs from what that label showed before.
    struct Written {
        const void* label;
        std::string name;
        std::string text;
    };
    std::vector<Written> _written;
    std::map<const void*, std::string> _shownTexts;
    Platform::Engine::HookId _flushHook = 0;
    void FlushTexts();
};

} // namespace Zelvane::App
