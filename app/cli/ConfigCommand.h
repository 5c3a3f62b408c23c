#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Zelvane::App {

// `zelvane config [options]`: asks the configuration service the way the app
// does at start-up and prints the properties; returns the process exit code.
int ConfigCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
extern const char* const kConfigUsage;

} // namespace Zelvane::App
