/*
 * Drives everything from Tick: the clock moves first, then loads, hooks, physics steps and
 * component moments run against that one time. Hooks and delayed calls sit in vectors that their
 * own callbacks may change, so both are walked by index and each callable is taken out of the
 * vector before it runs. Exceptions derived from std::exception that escape a hook or delayed call
 * are logged, and the frame continues.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoadOperation.h"

namespace Zelvane::Platform {

// Starts with an empty scene under index -1, so scene() has one to return before any load.
Engine::Engine() : _scene(std::make_unique<Scene>(*this, "Empty", -1)) {}

// Services go in reverse order of completion. One that was requested inside another's constructor
// was stored first, so it outlives the service that asked for it.
Engine::~Engine() {
    // Components may call services while they are destroyed: scene first.
    _scene.reset();
    while (!_services.empty()) _services.pop_back();
}

void Engine::Tick(float unscaledDeltaTime) {
    // What a library logs while this frame runs is this engine's.
    const EngineLog::ThreadScope logOnThisThread(_log);
    _time.unscaledDeltaTime = unscaledDeltaTime;
    _time.deltaTime = unscaledDeltaTime * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.realtimeSinceStartup += unscaledDeltaTime;
    ++_time.frameCount;

    // Loads advance by unscaled time, so they progress even while timeScale is 0.
    AdvanceLoads();
    RunHooks(FramePhase::EarlyUpdate);
    RunHooks(FramePhase::Tracking);

    _fixedTimeAccumulator += _time.deltaTime;
    // Time short of a full step carries over: with a step of 0.25, a frame of 0.625 runs two steps
    // and leaves 0.125. The test for a positive step prevents an endless loop, since subtracting 0
    // would never empty the accumulator.
    while (_time.fixedDeltaTime > 0 && _fixedTimeAccumulator >= _time.fixedDeltaTime) {
        _fixedTimeAccumulator -= _time.fixedDeltaTime;
        _scene->RunFixedUpdates();
    }

    _scene->RunStarts();
    _scene->RunUpdates();
    RunHooks(FramePhase::Completions);
    RunHooks(FramePhase::Tasks);
    RunHooks(FramePhase::Continuations);
    RunDueCalls();
    RunHooks(FramePhase::Tweens);
    _scene->RunLateUpdates();
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    _scene->ReleaseDestroyed();
}

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    _hooks.push_back({++_lastHookId, phase, std::move(hook)});
    return _lastHookId;
}

void Engine::RemoveFrameHook(HookId id) {
    // Cleared rather than erased: a hook may remove another while the hooks run.
    for (Hook& hook : _hooks)
        if (hook.id == id) hook.call = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
    // The size is read again each round, so a hook added for the phase now running still runs in
    // this pass.
    for (std::size_t i = 0; i < _hooks.size(); ++i) {
        if (_hooks[i].phase != phase || !_hooks[i].call) continue;
        auto call = _hooks[i].call; // the vector may grow while it runs
        try {
            call();
        } catch (const std::exception& error) {
            _log.Exception(error);
        }
    }
    // Cleared hooks are erased only here, once the last phase's loop is over and no index into the
    // vector is in use.
    if (phase == FramePhase::EndOfFrame) std::erase_if(_hooks, [](const Hook& hook) { return !hook.call; });
}

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    _sceneBuilders[buildIndex] = {std::move(name), std::move(builder)};
}

// The index is looked up first, so an unknown one throws with the current scene intact. The new
// scene is already the active one when its builder runs, and observers hear of it only once it is
// built.
void Engine::LoadScene(int buildIndex) {
    const auto found = _sceneBuilders.find(buildIndex);
    if (found == _sceneBuilders.end())
        throw ArgumentOutOfRangeException("buildIndex", std::to_string(buildIndex),
                                          "No scene with build index " + std::to_string(buildIndex));
    _scene->DestroyAll();
    _scene = std::make_unique<Scene>(*this, found->second.name, buildIndex);
    found->second.builder(*_scene);
    sceneLoaded.Raise(*_scene);
}

// An unknown index throws here, at the caller, instead of in a later frame. The engine shares
// ownership, so the load goes on even if the caller drops the result.
std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(int buildIndex, float loadSeconds) {
    if (!HasScene(buildIndex))
        throw ArgumentOutOfRangeException("buildIndex", std::to_string(buildIndex),
                                          "No scene with build index " + std::to_string(buildIndex));
    auto load = std::make_shared<SceneLoadOperation>(buildIndex, loadSeconds);
    _loads.push_back(load);
    return load;
}

void Engine::AdvanceLoads() {
    if (_loads.empty()) return;
    const auto loads = _loads; // activation may start further loads
    for (const auto& load : loads) {
        if (!load->Advance(_time.unscaledDeltaTime)) continue;
        // Leaves the list before the scene is built, so a finished load is not advanced again.
        std::erase(_loads, load);
        LoadScene(load->buildIndex());
        load->Finish();
    }
}

void Engine::Quit() {
    if (_quitRequested) return;
    // Set before the event is raised, so an observer that calls Quit again returns at once.
    _quitRequested = true;
    quitting.Raise();
}

// The delay counts in scaled time: made at time 10 with a delay of 1.5, the call is due at 11.5,
// however long that takes in real seconds.
void Engine::Invoke(const Object& owner, std::function<void()> call, float delaySeconds) {
    _delayedCalls.push_back({Ref<const Object>(&owner), _time.time + delaySeconds, std::move(call)});
}

void Engine::RunDueCalls() {
    // Due calls run in the order they were made; a call may schedule more.
    for (std::size_t i = 0; i < _delayedCalls.size();) {
        if (!_delayedCalls[i].owner) {
            _delayedCalls.erase(_delayedCalls.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Calls not yet due stay in place and keep their order. A call scheduled with no delay by
        // one that runs here is appended and already due, so it runs in this same pass.
        if (_delayedCalls[i].due > _time.time) {
            ++i;
            continue;
        }
        // Call and owner are taken out and the entry erased before the call runs, because
        // scheduling from inside it may reallocate the vector.
        auto call = std::move(_delayedCalls[i].call);
        const Ref<const Object> owner = _delayedCalls[i].owner;
        _delayedCalls.erase(_delayedCalls.begin() + static_cast<std::ptrdiff_t>(i));
        try {
            call();
        } catch (const std::exception& error) {
            _log.Exception(error, owner.get());
        }
    }
}

} // namespace Zelvane::Platform
