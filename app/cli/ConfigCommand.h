#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane config [options]`: asks the configuration service the way the app
// does at start-up and prints the properties.
std::unique_ptr<Command> MakeConfigCommand();
// The same with `arguments` as they follow `zelvane config`; returns the process exit code.
int ConfigCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Zelvane::App
