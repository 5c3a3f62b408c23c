// The zelvane command: runs the calendar companion app headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/ConfigCommand.h"
#include "app/cli/ContentCheckCommand.h"
#include "app/cli/DemoCommand.h"
#include "app/cli/JsonCommand.h"
#include "app/cli/RunCommand.h"
#include "app/cli/TrackCommand.h"

namespace {

const char* const kUsage = R"(Usage: zelvane COMMAND [options]

The calendar companion app on a headless scene engine: point it at a content
pack and a scenario of what the user and the world do, and it prints what the
app does.

Commands:
  demo                the bundled demo calendar's first launch, end to end
  run SCENARIO        run the app through a scenario and print its timeline
  content check [DIR] check a content pack and print what it holds
  json FILE           read a file with the configuration service's JSON reader
                      and print it indented, or the reader's exact error
  config              ask the remote configuration service, print its properties
  track SOURCE        recognise the pack's pages in a video, image folder or camera

Run `zelvane COMMAND --help` for the options of a command.
)";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
        std::cout << kUsage;
        return arguments.empty() ? 2 : 0;
    }
    const std::string command = arguments[0];
    arguments.erase(arguments.begin());
    if (command == "demo") return Zelvane::App::DemoCommand(arguments, std::cout, std::cerr);
    if (command == "run") return Zelvane::App::RunCommand(arguments, std::cout, std::cerr);
    if (command == "json") return Zelvane::App::JsonCommand(arguments, std::cout, std::cerr);
    if (command == "config") return Zelvane::App::ConfigCommand(arguments, std::cout, std::cerr);
    if (command == "track") return Zelvane::App::TrackCommand(arguments, std::cout, std::cerr);
    if (command == "content") {
        if (!arguments.empty() && arguments[0] == "check") {
            arguments.erase(arguments.begin());
            return Zelvane::App::ContentCheckCommand(arguments, std::cout, std::cerr);
        }
        std::cerr << "zelvane content: expected `check`\n\n" << Zelvane::App::kContentCheckUsage;
        return 2;
    }
    std::cerr << "zelvane: unknown command '" << command << "'\n\n" << kUsage;
    return 2;
}
