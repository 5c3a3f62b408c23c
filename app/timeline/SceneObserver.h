#pragma once
// Tells the timeline what the running app reports: log lines, scenes opened, the
// tracking service's changes, pictures announced, and content placed at a
// picture, settled after following it, and removed.

#include "app/timeline/Timeline.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

class SceneObserver {
public:
    SceneObserver(Platform::Engine& engine, Timeline& timeline);
    SceneObserver(const SceneObserver&) = delete;
    SceneObserver& operator=(const SceneObserver&) = delete;
    ~SceneObserver();

private:
    void Attach(Platform::Scene& scene);

    Platform::Engine& _engine;
    Timeline& _timeline;
    Platform::SubscriptionId _logSubscription = 0;
    Platform::SubscriptionId _sceneLoadedSubscription = 0;
};

} // namespace Zelvane::App
