#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane json FILE [options]`: reads a file with the configuration service's
// json reader and prints it as indented json.
std::unique_ptr<Command> MakeJsonCommand();
// The same with `arguments` as they follow `zelvane json`; returns the process exit code.
int JsonCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Zelvane::App
