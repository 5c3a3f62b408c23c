#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Zelvane::App {

// `zelvane json FILE [options]`: reads a file with the configuration service's
// json reader and prints it as indented json; returns the process exit code.
int JsonCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
extern const char* const kJsonUsage;

} // namespace Zelvane::App
