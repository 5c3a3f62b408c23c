/*
 * Decides whether output is coloured: ColorWanted gathers the facts of this process, ColorAllowed
 * judges them from its arguments alone.
 */
#include "app/cli/TerminalColor.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include <unistd.h>

namespace Zelvane::App {

bool ColorAllowed(bool isTerminal, bool noColorOption, const char* noColorVariable,
                  const char* termVariable) {
    if (!isTerminal || noColorOption) return false;
    if (noColorVariable != nullptr && *noColorVariable != '\0') return false;
    return termVariable == nullptr || std::string_view(termVariable) != "dumb";
}

bool ColorWanted(const std::ostream& out, bool noColorOption) {
    // Both tests are needed: a string stream is no terminal, even while descriptor 1 is one.
    const bool terminal = &out == &std::cout && ::isatty(STDOUT_FILENO);
    return ColorAllowed(terminal, noColorOption, std::getenv("NO_COLOR"), std::getenv("TERM"));
}

} // namespace Zelvane::App
