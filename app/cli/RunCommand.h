#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Zelvane::App {

// `zelvane run SCENARIO [options]`; returns the process exit code.
int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
extern const char* const kRunUsage;

} // namespace Zelvane::App
