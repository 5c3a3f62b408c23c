#pragma once
// One loaded scene: owns its objects, runs their components' moments, and keeps
// destroyed objects' memory until the end of the frame so iterating code stays safe.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace Zelvane::Platform {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return _engine; }
    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }

    // A new object under `parent` (top level when null); its local placement is identity.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    // Builds the template's tree under `parent`, keeping the template's local placement.
    SceneObject& Instantiate(const Template& recipe, SceneObject* parent = nullptr);

    // Destruction takes effect at once: moments run, references read absent.
    void Destroy(SceneObject& object);
    // The same for many objects, one after the other; their parents' child lists
    // are mended once at the end, so many children of one object go in one pass.
    void Destroy(std::span<SceneObject* const> objects);
    void Destroy(Component& component);

    std::vector<SceneObject*> RootObjects() const;
    // The same into `roots` (cleared first), so a caller that asks every frame can keep its list.
    void RootObjects(std::vector<SceneObject*>& roots) const;
    // Depth-first search by name over the whole scene, or a "/"-separated path.
    SceneObject* Find(const std::string& nameOrPath) const;

    // Observers of the scene's shape (the runner's timeline, tools).
    Event<SceneObject&> objectCreated;
    Event<SceneObject&> objectDestroyed;

    // The frame passes, called by the engine in its fixed order.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void ReleaseDestroyed();
    // Destroys every object: the scene is being unloaded.
    void DestroyAll();

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component);
    // A component's enabling and disabling moments keep the list the passes walk.
    void Enabled(Component& component);
    void Disabled(Component& component);
    // Moves a top-level object to the front of the top-level order.
    void PlaceFirst(SceneObject& root);
    void ForEachActive(void (*call)(Component&));

    Engine& _engine;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _components;
    // The components whose enabling moment ran and whose disabling one has not, in the
    // order they were added: the passes walk these only, so components on inactive
    // objects cost a frame nothing.
    struct EnabledComponent {
        std::uint64_t order;
        Component* component; // null: disabled since, its place kept
    };
    std::vector<EnabledComponent> _enabled;
    std::size_t _disabledPlaces = 0;
    std::uint64_t _enabledChanges = 0; // places moved: a pass finds its place again
    std::uint64_t _nextOrder = 0;
    bool _hasDestroyed = false;
};

} // namespace Zelvane::Platform
