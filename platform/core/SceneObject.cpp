/*
 * Keeps a node's place in the object tree and runs its components' awake, enable, disable and
 * destroy moments when activity, parentage or lifetime changes. SetActive, SetParent and Attach
 * change flags or links first, so the moments already see the new state. PropagateActivation
 * carries a change down the subtree, an object's own components before its children. DestroyTree
 * disables the subtree while its objects still count as alive, then destroys children before their
 * parent.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <deque>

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
    // Under an inactive parent only the flag is stored; the moments run later, when the ancestors
    // become active. The flag must be written before propagating, because
    // PropagateActivation(true) asks activeInHierarchy and would skip everything.
    const bool parentActive = !_parent || _parent->activeInHierarchy();
    _activeSelf = value;
    if (parentActive) PropagateActivation(value);
}

namespace {

// Lists reused across activations, one per depth of the propagation, so
// switching objects on and off (a pager's layout, every frame) allocates nothing
// once warm. A deque keeps the outer depths' lists in place as it grows.
template <class T> class ScratchList {
public:
    ScratchList() {
        // Depth counts the lists of this element type in use on this thread, so a nested
        // propagation takes the next list and leaves the outer ones alone. Lists must be released
        // in reverse order, as locals are.
        if (Pool().size() <= Depth()) Pool().emplace_back();
        _list = &Pool()[Depth()++];
        _list->clear();
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    ~ScratchList() {
        _list->clear();
        --Depth();
    }
    std::vector<T>& list() { return *_list; }

private:
    static std::deque<std::vector<T>>& Pool() {
        static thread_local std::deque<std::vector<T>> pool;
        return pool;
    }
    static std::size_t& Depth() {
        static thread_local std::size_t depth = 0;
        return depth;
    }
    std::vector<T>* _list;
};

} // namespace

void SceneObject::PropagateActivation(bool nowActive) {
    // Snapshots: a moment may add or remove components or children.
    ScratchList<Component*> componentList;
    ScratchList<SceneObject*> childList;
    std::vector<Component*>& components = componentList.list();
    std::vector<SceneObject*>& children = childList.list();
    for (const auto& component : _components) components.push_back(component.get());
    children.assign(_children.begin(), _children.end());

    if (nowActive) {
        for (Component* component : components) {
            // Asked again for each component: an earlier moment may have destroyed this one or
            // switched the object off, and the rest must then not wake. RunAwake can do the same,
            // hence the second test before RunEnable.
            if (!component->IsAlive() || !activeInHierarchy()) continue;
            component->RunAwake();
            if (component->enabled() && activeInHierarchy()) component->RunEnable();
        }
        for (SceneObject* child : children)
            if (child->IsAlive() && child->_activeSelf && activeInHierarchy())
                child->PropagateActivation(true);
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
    // A keeper takes over the local position before its own awake moment, so that moment already
    // reads and writes the position through it.
    if (auto* keeper = dynamic_cast<LocalPositionKeeper*>(&attached))
        _transform.setLocalPositionKeeper(keeper);
    _components.push_back(std::move(component));
    _scene.Register(attached);
    if (activeInHierarchy()) {
        attached.RunAwake();
        if (attached.enabled() && activeInHierarchy()) attached.RunEnable();
    }
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    // World values come from the parent chain, so they are read before the link changes. Writing
    // them back keeps position and rotation but not world scale, which follows the new parent.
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

void SceneObject::SetAsFirstSibling() {
    if (!_parent) {
        _scene.PlaceFirst(*this);
        return;
    }
    std::erase(_parent->_children, this);
    _parent->_children.insert(_parent->_children.begin(), this);
}

void SceneObject::DetachFromParent() {
    if (!_parent) return;
    std::erase(_parent->_children, this);
    _parent = nullptr;
}

// The object's alive flag falls last, so its components' destroy moments still find their owner
// alive. A repeated call returns at once.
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

std::string SceneObject::Path() const { return _parent ? _parent->Path() + "/" + name() : name(); }

} // namespace Zelvane::Platform
