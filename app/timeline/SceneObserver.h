#pragma once
// Watches the running app for the timeline: log lines, content placed at the top
// level of the scene (and where it settles when it follows a picture), content
// removed, and pictures announced.

#include <vector>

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
    struct Watched {
        Platform::Ref<Platform::SceneObject> object;
        Platform::Vector3 reported;
        Platform::Vector3 last;
        bool announced = false;
        bool moving = false;
    };

    void Attach(Platform::Scene& scene);
    void AnnouncePlaced(Watched& watched, const Platform::SceneObject& object);
    void EndOfFrame();
    void Stamp();

    Platform::Engine& _engine;
    Timeline& _timeline;
    std::vector<Watched> _watched;
    Platform::Engine::HookId _hook = 0;
    Platform::SubscriptionId _logSubscription = 0;
    Platform::SubscriptionId _sceneLoadedSubscription = 0;
    // The observed scene and its shape subscriptions, let go when the observer goes first.
    Platform::Scene* _scene = nullptr;
    Platform::SubscriptionId _createdSubscription = 0;
    Platform::SubscriptionId _destroyedSubscription = 0;
};

} // namespace Zelvane::App
