#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace Zelvane::Platform {

SceneObject::SceneObject(Scene& scene, std::string name) : Object(std::move(name)), _scene(scene) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return _scene.engine(); }

bool SceneObject::activeInHierarchy() const {
    if (!IsAlive()) return false;
    for (const SceneObject* object = this; object; object = object->_parent)
        if (!object->_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool value) {
    if (_activeSelf == value || !IsAlive()) return;
    const bool parentActive = !_parent || _parent->activeInHierarchy();
    _activeSelf = value;
    if (parentActive) PropagateActivation(value);
}

void SceneObject::PropagateActivation(bool nowActive) {
    // Snapshots: a moment may add or remove components or children.
    std::vector<Component*> components;
    for (const auto& component : _components) components.push_back(component.get());
    const std::vector<SceneObject*> children = _children;

    if (nowActive) {
        for (Component* component : components) {
            if (!component->IsAlive() || !activeInHierarchy()) continue;
            component->RunAwake();
            if (component->enabled() && activeInHierarchy()) component->RunEnable();
        }
        for (SceneObject* child : children)
            if (child->IsAlive() && child->_activeSelf && activeInHierarchy()) child->PropagateActivation(true);
    } else {
        for (Component* component : components)
            if (component->IsAlive()) component->RunDisable();
        for (SceneObject* child : children)
            if (child->IsAlive() && child->_activeSelf) child->PropagateActivation(false);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached._owner = this;
    _components.push_back(std::move(component));
    _scene.Register(attached);
    if (activeInHierarchy()) {
        attached.RunAwake();
        if (attached.enabled() && activeInHierarchy()) attached.RunEnable();
    }
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    const Vector3 worldPosition = _transform.position();
    const Quaternion worldRotation = _transform.rotation();
    const bool wasActive = activeInHierarchy();
    DetachFromParent();
    _parent = newParent;
    if (newParent) newParent->_children.push_back(this);
    if (worldPositionStays) _transform.SetPositionAndRotation(worldPosition, worldRotation);
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void SceneObject::DetachFromParent() {
    if (!_parent) return;
    std::erase(_parent->_children, this);
    _parent = nullptr;
}

void SceneObject::DestroyTree() {
    if (!IsAlive()) return;
    if (activeInHierarchy()) PropagateActivation(false);
    const std::vector<SceneObject*> children = _children;
    for (SceneObject* child : children) child->DestroyTree();
    for (const auto& component : _components) {
        if (!component->IsAlive()) continue;
        component->RunDestroy();
        component->MarkDestroyed();
    }
    MarkDestroyed();
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (SceneObject* child : _children) {
        if (child->name() == name) return child;
        if (SceneObject* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + name() : name();
}

} // namespace Zelvane::Platform
