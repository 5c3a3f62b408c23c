// start, call, snapshot.
#include <cstdio>

#include "app/content/AppComponentTypes.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"
#include "app/session/AppSession.h"
#include "app/support/ClosestNames.h"
#include "app/support/ObjectNames.h"
#include "app/timeline/Snapshot.h"

namespace Zelvane::App {

// What an outer lambda checks fails while the scenario is being parsed; what its returned lambda
// checks depends on the live scene and can fail only when the step runs. Words the later run needs
// are captured by copy, because the ScenarioArgs they came from ends with Parse.
void RegisterAppCommands(ScenarioCommands& commands) {
    commands.Register("start", "start [INDEX]        open the scene of that build index (default 0)",
                      [](ScenarioArgs& args, ScenarioParseState& state) {
                          // The flag is in the parse state, not the session, so a second `start`
                          // is caught while the lines are being read.
                          if (state.started) args.Fail("the app is already started");
                          const int index = args.OptionalCount("INDEX (build index)").value_or(0);
                          // An empty hasScene skips this check, since calling an empty
                          // std::function would throw; the index then goes to Start unchecked.
                          if (state.hasScene && !state.hasScene(index))
                              args.Fail("no scene with build index " + std::to_string(index));
                          state.started = true;
                          return [index](AppSession& session, const ScenarioStep&) { session.Start(index); };
                      });
    commands.Register(
        "snapshot", "snapshot [NAME]      print what the screen shows: widgets, positions, texts, alphas",
        [](ScenarioArgs& args, ScenarioParseState&) {
            // Without NAME the empty string travels on: the summary event shows "screen" as its
            // text, while its name field and the snapshot output get the empty name.
            const std::string name = args.AtEnd() ? std::string() : args.Word("NAME");
            // It names a file of the snapshots folder: a path could write anywhere else.
            if (name.find('/') != std::string::npos)
                args.Fail("NAME must be a file name, without '/', not '" + name + "'");
            return [name](AppSession& session, const ScenarioStep&) {
                Platform::Engine& engine = session.engine();
                // One stamp is taken for the whole snapshot, so the summary and its widget lines
                // carry the same time.
                const Platform::FrameStamp now = StampOf(engine.time());
                const auto lines = TakeSnapshot(engine.scene());
                session.timeline().Emit(now, "snapshot", name.empty() ? "screen" : name,
                                        {{"name", name}, {"widgets", std::to_string(lines.size()), true}});
                for (const SnapshotLine& line : lines) {
                    // The buffer bounds only the readable text: snprintf cuts what does not fit,
                    // while the fields below are built apart from it.
                    char place[96];
                    std::snprintf(place, sizeof place, "[%.0f, %.0f %.0fx%.0f] alpha %.2f", line.x, line.y,
                                  line.width, line.height, line.alpha);
                    // The text rounds for reading and the fields keep more digits: an x of 12.25
                    // prints as 12 but is written as 12.250000 in rect.
                    session.timeline().Emit(
                        now, "widget",
                        "  " + line.path + " " + place + (line.text.empty() ? "" : " \"" + line.text + "\""),
                        {{"path", line.path},
                         {"rect",
                          "[" + std::to_string(line.x) + "," + std::to_string(line.y) + "," +
                              std::to_string(line.width) + "," + std::to_string(line.height) + "]",
                          true},
                         {"alpha", std::to_string(line.alpha), true},
                         {"text", line.text}});
                }
                session.outputs().Snapshot(name);
            };
        });
    commands.Register(
        "call",
        "call OBJECT COMPONENT.OPERATION [ARGS...]  run an operation the scene exposes to its controls",
        [](ScenarioArgs& args, ScenarioParseState&) {
            const std::string objectName = args.Word("OBJECT");
            const std::string operationName = args.Word("COMPONENT.OPERATION");
            const Platform::ComponentTypes& types = AppComponentTypes();
            const auto found = types.FindOperation(operationName);
            // Fail does not return, so `found` can be dereferenced from here on.
            if (!found)
                args.Fail("unknown operation '" + operationName + "'" +
                          DidYouMean(operationName, types.OperationNames()));
            std::vector<Platform::OperationArgument> arguments;
            // Arguments are taken in declared order, one word each; words left over are for the
            // args.End() call in Parse.
            for (const Platform::ArgumentInfo& argument : found->operation->arguments) {
                // Every kind other than Boolean is reported as a whole number, so a new kind that
                // is not one needs its own wording here.
                const bool boolean = argument.kind == Platform::ArgumentKind::Boolean;
                const std::string text = args.Word(boolean ? "true or false" : argument.name.c_str());
                auto value = Platform::ParseArgument(argument.kind, text);
                if (!value)
                    args.Fail(boolean ? "expected true or false, not '" + text + "'"
                                      : argument.name + " must be a whole number, not '" + text + "'");
                arguments.push_back(std::move(*value));
            }
            const Platform::ComponentType& type = *found->type;
            const Platform::OperationInfo& operation = *found->operation;
            // The type and operation are captured by reference, so what `found` points to must
            // outlive the step; the name and arguments are copies.
            return [objectName, &type, &operation, arguments](AppSession& session, const ScenarioStep& self) {
                // The object is looked up each time the step runs, as the scene is not available
                // to the parser.
                Platform::SceneObject* object = session.engine().scene().Find(objectName);
                if (!object)
                    throw ScenarioError(self.file, self.line,
                                        "call: no object named '" + objectName + "'" +
                                            DidYouMean(objectName, ObjectNames(session.engine().scene())));
                // Checked before the operation runs, so that an object lacking the component is
                // reported with the scenario's line.
                if (!type.IsOn(*object))
                    throw ScenarioError(self.file, self.line,
                                        "call: object '" + objectName + "' has no " + type.name);
                operation.run(*object, arguments);
            };
        });
}

} // namespace Zelvane::App
