#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane run SCENARIO [options]`: the app through a scenario, its timeline printed.
std::unique_ptr<Command> MakeRunCommand();
// The same with `arguments` as they follow `zelvane run`; returns the process exit code.
int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Zelvane::App
