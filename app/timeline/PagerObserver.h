#pragma once
// Watches the pagers for the timeline: shown and closed (with their pages),
// the page each settles on, and the settings they write.

#include <map>
#include <vector>

#include "app/timeline/Timeline.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace Zelvane::Calendar {
class CustomSlider;
}

namespace Zelvane::App {

class PagerObserver {
public:
    PagerObserver(Platform::Engine& engine, Timeline& timeline);
    PagerObserver(const PagerObserver&) = delete;
    PagerObserver& operator=(const PagerObserver&) = delete;
    ~PagerObserver();

private:
    void Attach(Platform::Scene& scene);
    void Watch(Calendar::CustomSlider& pager);
    void Emit(const std::string& event, const std::string& text, const std::vector<TimelineField>& fields);

    Platform::Engine& _engine;
    Timeline& _timeline;
    void ReportFades();

    std::map<const Calendar::CustomSlider*, int> _settledPage;
    // Each pager's fader, and the quarter of alpha last reported, so a fade shows a few steps.
    struct Fade {
        Platform::Ref<Calendar::CustomSlider> pager;
        int quarter;
    };
    std::vector<Fade> _fades;
    Platform::SubscriptionId _sceneLoaded = 0, _written = 0;
    Platform::Engine::HookId _fadeHook = 0;
};

} // namespace Zelvane::App
