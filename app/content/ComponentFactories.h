#pragma once
// Component types a content template may carry, by the name authors write in
// `type:`. A factory reads its fields when the pack loads (so a bad field fails
// before anything runs) and returns the step that adds the component later.

#include <functional>
#include <map>
#include <string>

#include "app/content/YamlFields.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

struct ContentPack;

using ComponentBuilder = std::function<void(Platform::SceneObject&)>;
using ComponentFactory = std::function<ComponentBuilder(const YamlFields& fields, const ContentPack& pack)>;

class ComponentFactories {
public:
    void Register(std::string type, ComponentFactory factory);
    // Fails with a ContentError for an unknown type.
    ComponentBuilder Make(const YamlFields& fields, const ContentPack& pack) const;
    std::vector<std::string> Types() const;

    // The factories of every component type the app ships.
    static const ComponentFactories& Standard();

private:
    std::map<std::string, ComponentFactory> _factories;
};

} // namespace Zelvane::App
