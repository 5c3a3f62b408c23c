#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Zelvane::App {

// `zelvane content check [DIR]`; returns the process exit code.
int ContentCheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
extern const char* const kContentCheckUsage;

} // namespace Zelvane::App
