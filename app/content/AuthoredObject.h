#pragma once
// An object tree as pack files write it (content templates and scenes): each
// object's name, placement, active flag, components with their fields, and its
// children. Read once, with every name, component type and field name checked
// against the component tables; built any number of times, in two passes: first
// the objects and their components, then every component's fields in its table's
// order, so a field may refer to any object of the tree.

#include <functional>
#include <string>
#include <vector>

#include "app/content/YamlFieldReader.h"
#include "app/content/YamlFields.h"
#include "platform/core/ComponentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace Zelvane::App {

struct AuthoredComponent {
    const Platform::ComponentType* type = nullptr;
    YamlFields fields; // its mapping, `type` included
};

struct AuthoredObject {
    std::string name;
    Platform::Vector3 position;
    bool positionGiven = false; // written in the file, not the default
    Platform::Vector3 rotation; // Euler degrees
    Platform::Vector3 scale = Platform::Vector3::One();
    bool active = true;
    std::vector<AuthoredComponent> components;
    std::vector<AuthoredObject> children;
};

struct AuthoredTreeLimits {
    // Called for each object and each component read, so a caller can bound what aliases expand to.
    std::function<void()> countPart;
    int deepest = 32; // levels of objects below the first
    std::function<void()> tooDeep;
};

// The components and children of `item` (its own name and placement are the caller's).
AuthoredObject ReadAuthoredObject(const YamlFields& item, const Platform::ComponentTypes& types,
                                  const AuthoredTreeLimits& limits, int depth = 0);

// One component made, with the fields that are to set it and the object it is on.
struct MadeComponent {
    Platform::Component* component;
    const AuthoredComponent* authored;
    const AuthoredObject* object;
};

enum class BuildOrder {
    ChildrenFirst, // a content template: what lies below an object is made before its components
    ParentFirst,   // a scene: an object's components, then its children, as the hierarchy reads
};

// Makes `authored`'s children under `object` and adds every component of the tree (the root's included),
// collecting them in `made`; no field is read yet.
void MakeAuthoredTree(const AuthoredObject& authored, Platform::SceneObject& object, BuildOrder order,
                      std::vector<MadeComponent>& made);

// Reads every made component's fields, each in its table's order, through `context`. Then an object
// whose position is kept by a component of its own (a UI rectangle) is placed again at the position
// written, now that every anchor and size it is measured from is read: a rectangle's `position` is its
// local position, the same placement as its anchored position seen from its parent's pivot.
void ReadAuthoredFields(const std::vector<MadeComponent>& made, const AuthoringContext& context);

// A content template read from its mapping (name, placement, active flag, components, objects): its
// build step makes the tree, children first, and reads the fields through `context`.
std::shared_ptr<Platform::Template> MakeTemplate(const YamlFields& item,
                                                 const Platform::ComponentTypes& types,
                                                 const AuthoredTreeLimits& limits,
                                                 std::shared_ptr<const AuthoringContext> context);

// Builds a template once, inactive, in a scratch engine: a field that does not read fails now.
void CheckTemplateBuilds(const Platform::Template& recipe);

// An object's placement as it was written.
void PlaceAuthoredObject(const AuthoredObject& authored, Platform::SceneObject& object);

} // namespace Zelvane::App
