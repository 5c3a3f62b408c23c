/*
 * Opens authored scenes in a session and prints their object trees, with components, callable
 * operations and, on request, field values. Execute loads the pack and makes one session;
 * PrintScene starts a scene in it, and PrintObject walks down from each root by recursion. The
 * values are read from the live objects after the start, not from the scene files.
 * AppComponentTypes supplies the component names, the fields and the operations alike.
 */
#include "app/cli/SceneTreeCommand.h"

#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/OptionChecks.h"
#include "app/content/AppComponentTypes.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/session/AppSession.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

namespace {

// Each field of a component's table with the value it holds now, as a scene file would write it.
void PrintFields(const Platform::Component& component, const std::string& indent, std::ostream& out) {
    // A component whose type is not in the table prints no fields, and a field without a show
    // function is passed over.
    const Platform::ComponentType* type = AppComponentTypes().Of(component);
    if (!type) return;
    for (const Platform::FieldInfo& field : type->fields)
        if (field.show)
            out << indent << "    " << type->name << "." << field.name << ": " << field.show(component)
                << "\n";
}

void PrintObject(const Platform::SceneObject& object, int depth, bool fields, std::ostream& out) {
    const Platform::ComponentTypes& types = AppComponentTypes();
    std::vector<Platform::Component*> components;
    // This gathers the components of the descendants too, so those of other objects are erased
    // next; each child prints its own when the recursion reaches it. Otherwise a component two
    // levels down would be listed under three objects.
    object.GetComponentsInChildren(components, true);
    std::erase_if(components,
                  [&](const Platform::Component* component) { return &component->gameObject() != &object; });
    std::string names;
    // typeid of the dereferenced pointer gives the component's actual class, which is what the
    // name is looked up by, not the Component base.
    for (const Platform::Component* component : components)
        names += (names.empty() ? "" : ", ") + types.NameOf(typeid(*component));
    // Two spaces a level: roots come in at depth 1 and get two, their children four, which leaves
    // the scene's own line at the margin.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << object.Path() << (object.activeSelf() ? "" : " (inactive)");
    if (!names.empty()) out << "  [" << names << "]";
    out << "\n";
    if (fields) {
        const Platform::Transform& placed = object.transform();
        // Position, rotation and scale are printed just where they differ from their defaults, so
        // an object that was only moved shows one line. The rotation is compared as a quaternion
        // but printed as Euler angles.
        if (placed.localPosition() != Platform::Vector3())
            out << indent
                << "    position: " << Platform::FieldTraits<Platform::Vector3>::Show(placed.localPosition())
                << "\n";
        if (placed.localRotation() != Platform::Quaternion())
            out << indent << "    rotation: "
                << Platform::FieldTraits<Platform::Vector3>::Show(placed.localEulerAngles()) << "\n";
        if (placed.localScale() != Platform::Vector3::One())
            out << indent
                << "    scale: " << Platform::FieldTraits<Platform::Vector3>::Show(placed.localScale())
                << "\n";
        for (const Platform::Component* component : components) PrintFields(*component, indent, out);
    }
    std::string calls;
    for (const std::string& name : types.OperationNames()) {
        // The dereference relies on the names coming from the same table that FindOperation
        // searches, so that each one is found.
        const auto found = *types.FindOperation(name);
        // Operations of every object are named once, in the help, not on each.
        if (found.type->onEveryObject || !found.type->IsOn(object)) continue;
        const std::string usage = found.operation->Usage();
        // An operation with an empty usage is listed by its name alone; otherwise the usage
        // follows after a space.
        calls += (calls.empty() ? "" : ", ") + name + (usage.empty() ? "" : " " + usage);
    }
    if (!calls.empty()) out << indent << "    call: " << calls << "\n";
    for (const Platform::SceneObject* child : object.children()) PrintObject(*child, depth + 1, fields, out);
}

void PrintScene(AppSession& session, int index, bool fields, std::ostream& out) {
    // Starting comes first because the engine's current scene is read right after; the reference
    // is fetched anew for each index and not kept across starts.
    session.Start(index);
    const Platform::Scene& scene = session.engine().scene();
    out << "scene " << index << " " << scene.name() << "\n";
    for (const Platform::SceneObject* root : scene.RootObjects()) PrintObject(*root, 1, fields, out);
}

class SceneTree final : public Command {
public:
    std::vector<std::string> path() const override { return {"scene", "tree"}; }
    std::string summary() const override {
        return "an authored scene's objects, their components and what `call` can run on them";
    }

    void Define(CLI::App& app) override {
        app.description("Builds an authored scene as a run opens it and prints its objects, one a line:\n"
                        "the path a scenario names it by, (inactive) for an object switched off, its\n"
                        "components, and the operations `call OBJECT COMPONENT.OPERATION` can run on\n"
                        "it. GameObject.SetActive true|false runs on any object. Content placed on\n"
                        "recognised pages appears at run time and is not listed.");
        app.add_option("INDEX", _index,
                       "the scene's build index (0 loading, 1 main, 2 legacy menu, 3 camera view);\n"
                       "default: every scene")
            ->type_name("")
            ->check(WholeNumberIn(0, 1000));
        app.add_option("--content", _content, "content pack folder (default: the bundled demo calendar)")
            ->type_name("DIR");
        app.add_flag("--fields", _fields,
                     "under each object, every field of its components with the value it\n"
                     "holds once the scene is open, as a scene file writes it");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        try {
            const auto pack = ContentPackLoader().Load(_content.value_or(DefaultContentFolder().string()));
            // The timeline needs a stream to write to; this one is never read, which keeps its
            // events out of the printed tree. It is declared before the timeline so that it
            // outlives it.
            std::ostringstream unused;
            Timeline timeline(unused, TimelineFormat::Text);
            AppOptions options;
            options.observe = false;
            AppSession session(*pack, timeline, options);
            Platform::Engine& engine = session.engine();
            // The option's check of 0 to 1000 knows nothing of the pack. INDEX 7 on a pack with
            // scenes 0 to 3 gets past it and is answered here with 'this pack has 0, 1, 2, 3'. The
            // count stops at the first index without a scene, as does the loop that prints every
            // scene, so both rely on consecutive indexes from 0.
            if (_index && !engine.HasScene(*_index)) {
                std::string known;
                for (int index = 0; engine.HasScene(index); ++index)
                    known += (known.empty() ? "" : ", ") + std::to_string(index);
                throw UsageError("no scene with build index " + std::to_string(*_index) + " (this pack has " +
                                 known + ")");
            }
            if (_index) {
                PrintScene(session, *_index, _fields, out);
                return 0;
            }
            for (int index = 0; engine.HasScene(index); ++index) {
                // The blank line goes before each scene but the first, so the output neither
                // begins nor ends with one.
                if (index > 0) out << "\n";
                PrintScene(session, index, _fields, out);
            }
            return 0;
        } catch (const ContentError& error) {
            err << error.what() << "\n";
            return 1;
        }
    }

private:
    std::optional<int> _index;
    std::optional<std::string> _content;
    bool _fields = false;
};

} // namespace

std::unique_ptr<Command> MakeSceneTreeCommand() { return std::make_unique<SceneTree>(); }

} // namespace Zelvane::App
