/*
 * Runs a component's moments and keeps flags so that each comes at the right time. The Run methods
 * test and set their flag, then call the moment through Guarded, which logs a standard exception
 * instead of passing it on. Enabling and disabling also tell the scene, before the moment itself
 * runs.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Platform {

const std::string& Component::name() const { return _owner->name(); }
Transform& Component::transform() const { return _owner->transform(); }
Scene& Component::scene() const { return _owner->scene(); }
Engine& Component::engine() const { return _owner->engine(); }

bool Component::isActiveAndEnabled() const { return IsAlive() && _enabled && _owner->activeInHierarchy(); }

void Component::setEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // Before Awake, or on an inactive object, only the flag changes and no moment runs.
    if (!IsAlive() || !_awoken || !_owner->activeInHierarchy()) return;
    if (value)
        RunEnable();
    else
        RunDisable();
}

void Component::Invoke(std::function<void()> call, float delaySeconds) {
    engine().Invoke(*this, std::move(call), delaySeconds);
}

void Component::Guarded(void (Component::*moment)()) {
    try {
        (this->*moment)();
    } catch (const std::exception& error) {
        engine().log().Exception(error, this);
    }
}

void Component::RunAwake() {
    if (_awoken) return;
    // Set before the call, so a nested RunAwake does nothing and a failed Awake is not repeated.
    _awoken = true;
    Guarded(&Component::Awake);
}

void Component::RunEnable() {
    // The flag pairs the moments: no second OnEnable can come without an OnDisable between.
    if (_enabledMomentRan || !IsAlive()) return;
    _enabledMomentRan = true;
    scene().Enabled(*this);
    Guarded(&Component::OnEnable);
}

void Component::RunDisable() {
    // A component that was not enabled gets no OnDisable.
    if (!_enabledMomentRan) return;
    _enabledMomentRan = false;
    scene().Disabled(*this);
    Guarded(&Component::OnDisable);
}

void Component::RunStart() {
    if (_started) return;
    _started = true;
    Guarded(&Component::Start);
}

void Component::RunDestroy() {
    // Without an Awake there is nothing to undo, so OnDestroy is skipped.
    if (_awoken) Guarded(&Component::OnDestroy);
}

} // namespace Zelvane::Platform
