/*
 * Lists a scene's objects depth first, each parent before its children, keeping duplicate names.
 */
#include "app/support/ObjectNames.h"

namespace Zelvane::App {

namespace {

void Collect(const Platform::SceneObject& object, std::vector<std::string>& names) {
    names.push_back(object.name());
    // A root is listed by name alone; others can be matched by name or path.
    if (object.parent()) names.push_back(object.Path());
    for (const Platform::SceneObject* child : object.children()) Collect(*child, names);
}

} // namespace

std::vector<std::string> ObjectNames(const Platform::Scene& scene) {
    std::vector<std::string> names;
    for (const Platform::SceneObject* root : scene.RootObjects()) Collect(*root, names);
    return names;
}

} // namespace Zelvane::App
