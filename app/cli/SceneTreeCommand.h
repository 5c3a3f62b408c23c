#pragma once

#include <memory>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane scene tree [INDEX]`: an authored scene's objects with their paths, their
// components and the operations `call` can run on each.
std::unique_ptr<Command> MakeSceneTreeCommand();

} // namespace Zelvane::App
