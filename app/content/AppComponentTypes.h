#pragma once
// Every component type the app's scenes and templates may name: the engine's
// widgets and players, the calendar's components, the maker's routine worker
// and the app's own (a video surface, the fragments' glue), each from its table.

#include "platform/core/ComponentTypes.h"

namespace Zelvane::App {

const Platform::ComponentTypes& AppComponentTypes();

} // namespace Zelvane::App
