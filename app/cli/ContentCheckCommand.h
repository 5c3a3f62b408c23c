#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane content check [DIR]`: what a content pack holds, or every fault in it.
std::unique_ptr<Command> MakeContentCheckCommand();
// The same with `arguments` as they follow `zelvane content check`; returns the process exit code.
int ContentCheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Zelvane::App
