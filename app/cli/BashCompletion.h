#pragma once
// The bash completion script of `zelvane`, made from the command tree CLI11
// parses with: commands, each command's options, and for the values and
// arguments named DIR, FILE, SOURCE, OUT or SCENARIO the folders, files or
// scenario files that fit.

#include <string>

namespace CLI {
class App;
}

namespace Zelvane::App {

std::string BashCompletionScript(const CLI::App& root);

} // namespace Zelvane::App
