#pragma once

#include <memory>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane content new DIR`: a new content pack a maker grows from (one page, its
// picture and artist, one template, the loading and main scenes, a scenario).
std::unique_ptr<Command> MakeContentNewCommand();

} // namespace Zelvane::App
