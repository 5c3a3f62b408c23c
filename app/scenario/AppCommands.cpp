// start, call.
#include "app/AppSession.h"
#include "app/scenario/ControlOperations.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"

namespace Zelvane::App {

void RegisterAppCommands(ScenarioCommands& commands) {
    commands.Register("start", "start [INDEX]        open the scene of that build index (default 0)",
                      [](ScenarioArgs& args, ScenarioParseState& state) {
                          if (state.started) args.Fail("the app is already started");
                          const int index = args.OptionalCount("INDEX (build index)").value_or(0);
                          if (state.hasScene && !state.hasScene(index))
                              args.Fail("no scene with build index " + std::to_string(index));
                          state.started = true;
                          return [index](AppSession& session, const ScenarioStep&) { session.Start(index); };
                      });
    commands.Register(
        "call", "call OBJECT COMPONENT.OPERATION [ARGS...]  run an operation the scene exposes to its controls",
        [](ScenarioArgs& args, ScenarioParseState&) {
            const std::string objectName = args.Word("OBJECT");
            const std::string operationName = args.Word("COMPONENT.OPERATION");
            const ControlOperation* operation = ControlOperations::Standard().Find(operationName);
            if (!operation) args.Fail("unknown operation '" + operationName + "'");
            auto call = operation->parse(args);
            auto hasComponent = operation->hasComponent;
            const std::string componentName = operationName.substr(0, operationName.find('.'));
            return [=](AppSession& session, const ScenarioStep& self) {
                Platform::SceneObject* object = session.engine().scene().Find(objectName);
                if (!object) throw ScenarioError(self.file, self.line, "call: no object named '" + objectName + "'");
                if (!hasComponent(*object))
                    throw ScenarioError(self.file, self.line,
                                        "call: object '" + objectName + "' has no " + componentName);
                call(*object);
            };
        });
}

} // namespace Zelvane::App
