#pragma once
// When output gets colours: only on a terminal, never with --no-color, with
// NO_COLOR set to anything but the empty text, or on a terminal that says it is dumb.

#include <ostream>

namespace Zelvane::App {

// The rule itself; `noColorVariable` and `termVariable` are null when unset.
bool ColorAllowed(bool isTerminal, bool noColorOption, const char* noColorVariable, const char* termVariable);

// The rule for `out` as this process has it: `out` is the standard output and that is a terminal.
bool ColorWanted(const std::ostream& out, bool noColorOption);

} // namespace Zelvane::App
