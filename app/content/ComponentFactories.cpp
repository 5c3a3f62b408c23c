/*
 * Maps the type names written in content templates to the factories that read them. Make looks up
 * an item's `type` and hands the item and the pack to that factory; Standard holds the shared,
 * ready-filled table.
 */
#include "app/content/ComponentFactories.h"

namespace Zelvane::App {

void RegisterMediaFactories(ComponentFactories& factories);

// Registering a name again replaces its earlier factory.
void ComponentFactories::Register(std::string type, ComponentFactory factory) {
    _factories[std::move(type)] = std::move(factory);
}

ComponentBuilder ComponentFactories::Make(const YamlFields& fields, const ContentPack& pack) const {
    const std::string type = fields.RequiredText("type");
    const auto found = _factories.find(type);
    if (found == _factories.end()) {
        std::string known;
        // The map is sorted, so the message lists the names alphabetically.
        for (const auto& [name, factory] : _factories) known += (known.empty() ? "" : ", ") + name;
        fields.Fail("type", "unknown component type '" + type + "'" +
                                (known.empty() ? "" : " (known: " + known + ")"));
    }
    return found->second(fields, pack);
}

std::vector<std::string> ComponentFactories::Types() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : _factories) names.push_back(name);
    return names;
}

const ComponentFactories& ComponentFactories::Standard() {
    // Filled once, on the first call.
    static const ComponentFactories factories = [] {
        ComponentFactories made;
        RegisterMediaFactories(made);
        return made;
    }();
    return factories;
}

} // namespace Zelvane::App
