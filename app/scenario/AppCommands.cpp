// start.
#include "app/AppSession.h"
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
}

} // namespace Zelvane::App
