#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Zelvane::App {

// `zelvane demo [options]`: the bundled first launch, end to end; returns the exit code.
int DemoCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
extern const char* const kDemoUsage;

} // namespace Zelvane::App
