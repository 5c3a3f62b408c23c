#pragma once
// A scene of the content pack, as its file writes it (the files pack.yaml lists
// under `scenes`, in build-index order):
//
//   name: Main          the scene's name, as the timeline's "opened Main" shows it
//   templates: [...]    templates only this scene names, written as in templates.yaml
//   objects: [...]      the top-level objects in hierarchy order: name, position, rotation,
//                       scale, active, components (each a `type` and its fields), objects
//
// Reading checks every name, component type and field name; the values are read
// when the scene is built (SceneBuilder.h), so the pack's check builds each once.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/content/AuthoredObject.h"
#include "platform/core/Template.h"

namespace Zelvane::App {

struct SceneFile {
    std::string file; // as faults name it
    std::string name;
    std::map<std::string, Platform::TemplateRef> templates;
    std::vector<AuthoredObject> objects;

    // `templateContext` is what the scene's own templates' fields name.
    static SceneFile Read(const YamlFields& document, const AuthoredTreeLimits& limits,
                          const std::shared_ptr<const AuthoringContext>& templateContext);
};

} // namespace Zelvane::App
