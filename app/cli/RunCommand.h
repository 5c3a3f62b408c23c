#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/scenario/ScenarioRun.h"

namespace Zelvane::App {

// `zelvane run SCENARIO [options]`: the app through a scenario, its timeline printed.
std::unique_ptr<Command> MakeRunCommand();
// The same with `arguments` as they follow `zelvane run`; returns the process exit code.
int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// What `zelvane run` and `zelvane demo` do once their options are read: runs `scenario`, prints its
// timeline on `out` and each fault as one line on `err`, naming `command` ("zelvane run"), and returns
// the exit code. SIGINT and SIGTERM stop it between frames, its files complete up to there (130, 143).
// Throws UsageError for a malformed service address or configuration state.
int RunScenarioCommand(const std::string& command, const std::string& scenario, ScenarioRunOptions options,
                       std::ostream& out, std::ostream& err);

} // namespace Zelvane::App
