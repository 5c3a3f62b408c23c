#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane demo [options]`: the bundled first launch, end to end.
std::unique_ptr<Command> MakeDemoCommand();
// The same with `arguments` as they follow `zelvane demo`; returns the process exit code.
int DemoCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Zelvane::App
