#include "app/cli/SceneTreeCommand.h"

#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/AppSession.h"
#include "app/cli/CommandLine.h"
#include "app/cli/OptionChecks.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/scenario/ControlOperations.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/stack/TypeName.h"

namespace Zelvane::App {

namespace {

// Operations of this component apply to every object, so they are named once, not on each.
constexpr const char* kAnyObject = "GameObject.";

void PrintObject(const Platform::SceneObject& object, int depth, std::ostream& out) {
    std::vector<Platform::Component*> components;
    object.GetComponentsInChildren(components, true);
    std::string types;
    for (const Platform::Component* component : components) {
        if (&component->gameObject() != &object) continue;
        types += (types.empty() ? "" : ", ") +
                 Platform::TypeName::Short(Platform::TypeName::Of(typeid(*component)));
    }
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << object.Path() << (object.activeSelf() ? "" : " (inactive)");
    if (!types.empty()) out << "  [" << types << "]";
    out << "\n";
    std::string calls;
    const ControlOperations& operations = ControlOperations::Standard();
    for (const std::string& name : operations.PlainNames()) {
        const ControlOperation& operation = *operations.Find(name);
        if (name.starts_with(kAnyObject) || !operation.hasComponent(object)) continue;
        calls += (calls.empty() ? "" : ", ") + name + (operation.usage.empty() ? "" : " " + operation.usage);
    }
    if (!calls.empty()) out << indent << "    call: " << calls << "\n";
    for (const Platform::SceneObject* child : object.children()) PrintObject(*child, depth + 1, out);
}

void PrintScene(AppSession& session, int index, std::ostream& out) {
    session.Start(index);
    const Platform::Scene& scene = session.engine().scene();
    out << "scene " << index << " " << scene.name() << "\n";
    for (const Platform::SceneObject* root : scene.RootObjects()) PrintObject(*root, 1, out);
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
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        try {
            const auto pack = ContentPackLoader().Load(_content.value_or(DefaultContentFolder().string()));
            std::ostringstream unused;
            Timeline timeline(unused, TimelineFormat::Text);
            AppOptions options;
            options.observe = false;
            AppSession session(*pack, timeline, options);
            Platform::Engine& engine = session.engine();
            if (_index && !engine.HasScene(*_index)) {
                std::string known;
                for (int index = 0; engine.HasScene(index); ++index)
                    known += (known.empty() ? "" : ", ") + std::to_string(index);
                throw UsageError("no scene with build index " + std::to_string(*_index) + " (this pack has " +
                                 known + ")");
            }
            if (_index) {
                PrintScene(session, *_index, out);
                return 0;
            }
            for (int index = 0; engine.HasScene(index); ++index) {
                if (index > 0) out << "\n";
                PrintScene(session, index, out);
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
};

} // namespace

std::unique_ptr<Command> MakeSceneTreeCommand() { return std::make_unique<SceneTree>(); }

} // namespace Zelvane::App
