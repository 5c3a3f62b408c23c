#pragma once
// One command of `zelvane`: the words that name it, its line in the command list,
// the options it declares and what it does once they are parsed. The help, the
// man page and the bash completion are all made from what a command declares, so
// none of them can drift from what it accepts.

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Zelvane::App {

class Command {
public:
    virtual ~Command() = default;

    // {"run"}, or {"content", "check"} for a command inside a group.
    virtual std::vector<std::string> path() const = 0;
    // One line for the command list.
    virtual std::string summary() const = 0;
    // Declares the positionals, options, description and footer on `app`, bound to this object's fields.
    virtual void Define(CLI::App& app) = 0;
    // Runs once the command line parsed; returns the process exit code. May throw UsageError.
    virtual int Execute(std::ostream& out, std::ostream& err) = 0;

    // Every command takes --no-color, whether or not it colours anything.
    bool noColor = false;
};

} // namespace Zelvane::App
