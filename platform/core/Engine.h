#pragma once
// The engine: time, log, screen, the active scene, services and the frame loop.
//
// One call to Tick(dt) is one frame, in this fixed order:
//   1. time advances (scaled by timeScale; real time by dt)
//   2. asynchronous scene loads advance; one allowed to activate replaces the scene
//   3. FramePhase::EarlyUpdate hooks (input and device readings)
//   4. FramePhase::Tracking hooks (tracking services, which see this frame's readings)
//   5. physics steps: FixedUpdate, as many fixed steps as the scaled time allows
//   6. Start of components that have not started
//   7. Update
//   8. the task moment: FramePhase::Completions hooks (work other threads finished
//      is handed over, such as HTTP replies), then FramePhase::Tasks hooks
//      (resumable tasks), then FramePhase::Continuations hooks (main-thread
//      continuations of async tasks), which see it at once
//   9. delayed calls that are due
//  10. FramePhase::Tweens hooks
//  11. LateUpdate
//  12. FramePhase::Render hooks (the render pass: drawing, mixing, recording;
//      they read the scene and change nothing)
//  13. FramePhase::EndOfFrame hooks (observers)
//  14. memory of objects destroyed during the frame is released
// Hooks of one phase run in the order they were added; the phases themselves keep
// this order whichever service or component was made first.
// Nothing here reads a clock: the caller chooses every frame's duration.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/EngineLog.h"
#include "platform/core/Event.h"
#include "platform/core/FramePhase.h"
#include "platform/core/Ref.h"
#include "platform/core/Screen.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"

namespace Zelvane::Platform {

class Scene;
class SceneLoadOperation;

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    EngineLog& log() { return _log; }
    Screen& screen() { return _screen; }
    Scene& scene() { return *_scene; }

    // One frame of `unscaledDeltaTime` real seconds.
    void Tick(float unscaledDeltaTime);

    // Engine-wide services, made on first use with a constructor taking Engine&.
    template <class T> T& GetService() {
        const std::type_index key(typeid(T));
        if (auto found = _serviceIndex.find(key); found != _serviceIndex.end())
            return static_cast<T&>(*found->second);
        auto made = std::make_unique<T>(*this);
        T& service = *made;
        _serviceIndex.emplace(key, made.get());
        _services.push_back(std::move(made));
        return service;
    }

    using HookId = FrameHookId;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // Scenes by build index; loading one replaces the active scene.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return _sceneBuilders.contains(buildIndex); }
    void LoadScene(int buildIndex);
    // Loads in the background for `loadSeconds` of real time (see SceneLoadOperation).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, float loadSeconds = 0.25f);
    Event<Scene&> sceneLoaded;

    // Quitting ends the app: the runner stops running frames.
    void Quit();
    bool quitRequested() const { return _quitRequested; }
    Event<> quitting;

    // A delayed call owned by `owner`: dropped if the owner is destroyed before it is due.
    void Invoke(const Object& owner, std::function<void()> call, float delaySeconds);

private:
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> call;
    };
    struct DelayedCall {
        Ref<const Object> owner;
        double due;
        std::function<void()> call;
    };
    struct RegisteredScene {
        std::string name;
        SceneBuilder builder;
    };

    void RunHooks(FramePhase phase);
    void AdvanceLoads();
    void RunDueCalls();

    Time _time;
    EngineLog _log;
    Screen _screen;
    std::unique_ptr<Scene> _scene;
    std::vector<std::unique_ptr<Service>> _services;
    std::map<std::type_index, Service*> _serviceIndex;
    std::vector<Hook> _hooks;
    HookId _lastHookId = 0;
    std::vector<DelayedCall> _delayedCalls;
    std::map<int, RegisteredScene> _sceneBuilders;
    double _fixedTimeAccumulator = 0;
    std::vector<std::shared_ptr<SceneLoadOperation>> _loads;
    bool _quitRequested = false;
};

} // namespace Zelvane::Platform
