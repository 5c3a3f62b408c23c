#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane preview [SCENARIO] [options]`: the app live in a desktop window, touched
// with the mouse, its keys the phone's, its sound on the sound device; a scenario,
// when given, plays first in real time.
std::unique_ptr<Command> MakePreviewCommand();
// The same with `arguments` as they follow `zelvane preview`; returns the process exit code.
int PreviewCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Zelvane::App
