#pragma once
// A named node of the scene: active flag, transform, children and components.
// The scene owns every object; parents and children refer to each other plainly.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Zelvane::Platform {

class Scene;

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& scene() const { return _scene; }
    Engine& engine() const;
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    SceneObject* parent() const { return _parent; }
    const std::vector<SceneObject*>& children() const { return _children; }
    // Keeps the world placement when `worldPositionStays`, the local one otherwise.
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    // First among its siblings (or among the top-level objects): drawn first, so
    // whatever is drawn later lies over it and takes the presses there.
    void SetAsFirstSibling();

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    // The first live component of type T on this object, or null.
    template <class T> T* GetComponent() const {
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get()); found && found->IsAlive()) return found;
        return nullptr;
    }

    // Depth-first over this object and its descendants; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (SceneObject* child : _children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get()); found && found->IsAlive())
                out.push_back(found);
        for (SceneObject* child : _children) child->GetComponentsInChildren(out, includeInactive);
    }

    // The first descendant (depth-first) with that name, or null.
    SceneObject* FindChild(const std::string& name) const;
    // Names from the top-level object down, joined with "/".
    std::string Path() const;

private:
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    // Runs the enabling or disabling moments of this subtree after an activity change.
    void PropagateActivation(bool nowActive);
    void DestroyTree();
    void DetachFromParent();

    Scene& _scene;
    Transform _transform{*this};
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
};

} // namespace Zelvane::Platform
