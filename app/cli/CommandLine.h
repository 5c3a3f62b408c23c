#pragma once
// The `zelvane` command line: the command table parsed with CLI11. A usage fault
// is one line naming it, with the closest names for a misspelt word and a
// pointer to --help; the exit code is then 2.

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/Command.h"

namespace Zelvane::App {

// A command line that cannot run as given; reported as one line, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every command, in the order the help lists them.
std::vector<std::unique_ptr<Command>> MakeCommands();

// Parses `words` (the arguments after the program's name) and runs the command they name.
int RunCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
// The same for the command named `path`, with the words that follow it.
int RunCommandLine(const std::vector<std::string>& path, const std::vector<std::string>& arguments,
                   std::ostream& out, std::ostream& err);

// `zelvane --version`: the project's version and the commit it was built from.
std::string VersionText();

} // namespace Zelvane::App
