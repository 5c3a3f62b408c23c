#pragma once

#include <memory>

#include "app/cli/Command.h"

namespace Zelvane::App {

// `zelvane content fields [TYPE]`: the component types scenes and templates may name and
// the pack's data files; with a TYPE (a component type or a file), every field with its
// type, default and range, and a type's operations. Printed from the tables the loaders read.
std::unique_ptr<Command> MakeContentFieldsCommand();

} // namespace Zelvane::App
