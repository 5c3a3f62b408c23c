#pragma once
// A component is attached to one scene object and called by the engine at fixed moments.
//
// Moments, in the order one component sees them:
//   Awake      once, when its object is first active in the hierarchy (at once for a
//              component added to an active object). Authored fields are set before it.
//   OnEnable   each time it becomes enabled while its object is active in the hierarchy;
//              activation runs it at once, inside SetActive / setEnabled.
//   Start      once, before its first Update: at the start of the next frame's update pass.
//   FixedUpdate, Update, LateUpdate   every physics step / frame / frame after all updates,
//              while enabled and active.
//   OnDisable  at once when disabled, deactivated or destroyed while enabled and active.
//   OnDestroy  once, when destroyed, if Awake ran.
// An exception thrown from a moment is written to the engine log; the frame goes on.
// The frame order itself is written down once, in Engine.h.
//
// A component type that authored files may name declares its table, once, as a
// static `Describe()` beside it (ComponentType.h): its fields and operations.

#include <cstdint>
#include <functional>

#include "platform/core/Object.h"

namespace Zelvane::Platform {

class Engine;
class Scene;
struct ComponentType;
class SceneObject;
class Transform;

class Component : public Object {
public:
    Component() = default;

    SceneObject& gameObject() const { return *_owner; }
    // A component goes by its object's name.
    const std::string& name() const override;
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return _enabled; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs `call` after `delaySeconds` of scaled time, unless this component is destroyed first.
    void Invoke(std::function<void()> call, float delaySeconds);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;

    // Each runs the moment under the engine's failure guard.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();
    void Guarded(void (Component::*moment)());

    SceneObject* _owner = nullptr;
    std::uint64_t _order = 0; // when it was added to its scene
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledMomentRan = false;
};

} // namespace Zelvane::Platform
