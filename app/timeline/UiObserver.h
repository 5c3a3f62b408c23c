#pragma once
// Watches the UI for the timeline: tweens started and how they ended (panel
// moves, fades, page slides), and every text written to a label.

#include <vector>

#include "app/timeline/Timeline.h"
#include "platform/core/Engine.h"

namespace Zelvane::App {

class UiObserver {
public:
    UiObserver(Platform::Engine& engine, Timeline& timeline);
    UiObserver(const UiObserver&) = delete;
    UiObserver& operator=(const UiObserver&) = delete;
    ~UiObserver();

private:
    void Attach(Platform::Scene& scene);
    void Stamp();

    Platform::Engine& _engine;
    Timeline& _timeline;
    Platform::SubscriptionId _sceneLoaded = 0;
    Platform::SubscriptionId _tweenStarted = 0;
    Platform::SubscriptionId _tweenEnded = 0;
};

} // namespace Zelvane::App
