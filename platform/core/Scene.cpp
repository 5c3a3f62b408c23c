/*
 * Owns the scene's objects and runs their components' frame callbacks. Objects live in _objects;
 * _components and _enabled hold plain pointers, the latter sorted by registration order for the
 * Run passes. Destroying happens in two stages: Destroy ends an object's life at once, and
 * ReleaseDestroyed later frees the memory, so pointers held during a frame still lead to a
 * readable liveness flag.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Engine.h"

namespace Zelvane::Platform {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex) {}

// The body runs before any member is torn down, so destroy callbacks still find the lists and
// events intact.
Scene::~Scene() { DestroyAll(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent, bool active) {
    auto made = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& object = *made;
    object._activeSelf = active;
    _objects.push_back(std::move(made));
    if (parent) {
        object._parent = parent;
        parent->_children.push_back(&object);
    }
    // Raised after linking, so subscribers already see the object under its parent.
    objectCreated.Raise(object);
    return object;
}

// The root stays inactive while the recipe sets its transform and builds it, and takes the
// recipe's active state last. Subscribers of objectCreated therefore see it before any of this is
// done.
SceneObject& Scene::Instantiate(const Template& recipe, SceneObject* parent) {
    SceneObject& root = CreateObject(recipe.name, parent, false);
    root.transform().setLocalPosition(recipe.localPosition);
    root.transform().setLocalRotation(recipe.localRotation);
    root.transform().setLocalScale(recipe.localScale);
    if (recipe.build) recipe.build(root);
    root.SetActive(recipe.active);
    return root;
}

void Scene::Destroy(SceneObject& object) {
    if (!object.IsAlive()) return;
    // Raised first, while the object is still alive and attached for subscribers to inspect.
    objectDestroyed.Raise(object);
    object.DestroyTree();
    object.DetachFromParent();
    _hasDestroyed = true;
}

// Destroys a batch but filters each affected parent's child list once, instead of searching it for
// every child. The pointers must not be null; objects already dead are skipped.
void Scene::Destroy(std::span<SceneObject* const> objects) {
    std::vector<SceneObject*> parents;
    for (SceneObject* object : objects) {
        if (!object->IsAlive()) continue;
        objectDestroyed.Raise(*object);
        object->DestroyTree();
        if (object->_parent) parents.push_back(object->_parent);
    }
    // Sorting only serves unique, which removes adjacent duplicates. A parent destroyed in the
    // same batch can still be used here because its memory has not been released.
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (SceneObject* parent : parents)
        std::erase_if(parent->_children, [](SceneObject* child) {
            if (child->IsAlive()) return false;
            child->_parent = nullptr;
            return true;
        });
    _hasDestroyed = true;
}

void Scene::Destroy(Component& component) {
    if (!component.IsAlive()) return;
    component.RunDisable();
    component.RunDestroy();
    component.MarkDestroyed();
    _hasDestroyed = true;
}

void Scene::PlaceFirst(SceneObject& root) {
    const auto found = std::find_if(_objects.begin(), _objects.end(),
                                    [&root](const auto& object) { return object.get() == &root; });
    // Rotating moves one entry and keeps the others in order: A, B, C with C chosen becomes C, A,
    // B. This changes the order of RootObjects and Find, not that of component updates.
    if (found != _objects.end()) std::rotate(_objects.begin(), found, found + 1);
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    RootObjects(roots);
    return roots;
}

void Scene::RootObjects(std::vector<SceneObject*>& roots) const {
    roots.clear();
    for (const auto& object : _objects)
        if (object->IsAlive() && !object->parent()) roots.push_back(object.get());
}

// A path starts at a root and takes the first match at each level without going back: with two
// roots named A, "A/B" looks only under the first. A plain name is tried on each root and then
// below it, before the next root.
SceneObject* Scene::Find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        std::istringstream parts(nameOrPath);
        std::string part;
        std::getline(parts, part, '/');
        SceneObject* current = nullptr;
        for (SceneObject* root : RootObjects())
            if (root->name() == part) current = current ? current : root;
        while (current && std::getline(parts, part, '/')) {
            SceneObject* next = nullptr;
            for (SceneObject* child : current->children())
                if (child->name() == part) next = next ? next : child;
            current = next;
        }
        return current;
    }
    for (SceneObject* root : RootObjects()) {
        if (root->name() == nameOrPath) return root;
        if (SceneObject* found = root->FindChild(nameOrPath)) return found;
    }
    return nullptr;
}

// Orders only grow and are not reused, which lets _enabled be searched by order.
void Scene::Register(Component& component) {
    component._order = _nextOrder++;
    _components.push_back(&component);
}

namespace {
bool Before(const auto& entry, std::uint64_t order) { return entry.order < order; }
} // namespace

void Scene::Enabled(Component& component) {
    const auto at =
        std::lower_bound(_enabled.begin(), _enabled.end(), component._order, Before<EnabledComponent>);
    if (at != _enabled.end() && at->order == component._order) {
        at->component = &component; // its place was kept
        // Filling a kept place shifts no entry, so _enabledChanges stays as it is and a running
        // pass keeps its index.
        --_disabledPlaces;
        return;
    }
    _enabled.insert(at, {component._order, &component});
    ++_enabledChanges;
}

void Scene::Disabled(Component& component) {
    const auto at =
        std::lower_bound(_enabled.begin(), _enabled.end(), component._order, Before<EnabledComponent>);
    if (at == _enabled.end() || at->component != &component) return;
    // The place is kept, so switching objects off and on moves nothing; the list is
    // compacted once most of it is such places.
    at->component = nullptr;
    // With 65 empty places, a list of 100 is compacted (130 > 100) but one of 200 is not.
    // Compacting shifts entries, so the change count must rise.
    if (++_disabledPlaces > 64 && _disabledPlaces * 2 > _enabled.size()) {
        std::erase_if(_enabled, [](const EnabledComponent& entry) { return !entry.component; });
        _disabledPlaces = 0;
        ++_enabledChanges;
    }
}

void Scene::ForEachActive(void (*call)(Component&)) {
    // In the order components were added. Components added during the pass wait for
    // the next one; one enabled during it is reached in its turn; one disabled or
    // destroyed before its turn is skipped.
    const std::uint64_t end = _nextOrder;
    // The lowest order still to be visited. It is the pass's real position; index is only a
    // shortcut to it that holds until the list shifts.
    std::uint64_t next = 0;
    std::size_t index = 0;
    std::uint64_t changes = _enabledChanges;
    for (;;) {
        if (changes != _enabledChanges) {
            changes = _enabledChanges;
            // After visiting order 5, next is 6. If that call enabled order 3, the entries moved
            // up by one, and this search resumes at 6 without repeating 5 or going back to 3.
            index = static_cast<std::size_t>(
                std::lower_bound(_enabled.begin(), _enabled.end(), next, Before<EnabledComponent>) -
                _enabled.begin());
        }
        if (index >= _enabled.size() || _enabled[index].order >= end) return;
        // Copied because the call may insert into _enabled and reallocate it, which would leave a
        // reference dangling.
        const EnabledComponent entry = _enabled[index++];
        next = entry.order + 1;
        if (entry.component && entry.component->isActiveAndEnabled()) call(*entry.component);
    }
}

void Scene::RunStarts() {
    ForEachActive([](Component& component) { component.RunStart(); });
}

void Scene::RunFixedUpdates() {
    ForEachActive([](Component& component) {
        // Fixed steps come before starts in a frame, so a component waiting for its start misses
        // this frame's steps.
        if (component._started) component.Guarded(&Component::FixedUpdate);
    });
}

void Scene::RunUpdates() {
    ForEachActive([](Component& component) {
        if (component._started) component.Guarded(&Component::Update);
    });
}

void Scene::RunLateUpdates() {
    ForEachActive([](Component& component) {
        if (component._started) component.Guarded(&Component::LateUpdate);
    });
}

// Must not run during a pass, as it could free the component whose method is executing. Raw
// pointers are dropped first, since testing them reads memory that the later erasures free.
void Scene::ReleaseDestroyed() {
    if (!_hasDestroyed) return;
    _hasDestroyed = false;
    std::erase_if(_components, [](Component* component) { return !component->IsAlive(); });
    for (const auto& object : _objects)
        std::erase_if(object->_components, [](const auto& component) { return !component->IsAlive(); });
    std::erase_if(_objects, [](const auto& object) { return !object->IsAlive(); });
}

void Scene::DestroyAll() {
    // Walks a separate list of roots, so changes to _objects made by callbacks do not disturb the
    // loop. A root already destroyed by an earlier callback is skipped by Destroy.
    for (SceneObject* root : RootObjects()) Destroy(*root);
    ReleaseDestroyed();
}

} // namespace Zelvane::Platform
