#include "app/cli/DemoCommand.h"

#include "app/cli/CommandLine.h"
#include "app/cli/RunCommand.h"
#include "app/content/ContentPackLoader.h"

namespace Zelvane::App {

const char* const kDemoUsage = R"(Usage: zelvane demo [--data-dir DIR] [--json] [--quiet] [--no-color]

Runs the bundled demo calendar's first launch end to end: the loading screen,
the onboarding (its links page switched off by the configuration service), a
page recognised, the panel filled and raised, the page's video fragments
downloaded and rotated with dissolves, a tap on a link, a turn to landscape
and back, the page lost and found again. The configuration service and the
video store are embedded servers on 127.0.0.1 serving the demo pack's files.

Options:
  --data-dir DIR  keep the app's data (video cache, settings) in DIR; run twice
                  with the same DIR and the second run plays from the cache
                  (default: a fresh temporary folder)
  --json          print the events as JSON lines
  --quiet         print only warnings, errors and the summary
  --no-color      plain text even on a terminal
  -h, --help      show this help
)";

int DemoCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        const CommandLine line(arguments, {"--data-dir"},
                               {"--json", "--quiet", "--no-color", "--help", "-h"});
        if (line.Has("--help") || line.Has("-h")) {
            out << kDemoUsage;
            return 0;
        }
        if (!line.positional().empty()) throw UsageError("demo takes no arguments");
        std::vector<std::string> run = {(DefaultContentFolder() / "scenarios" / "first-launch.scn").string()};
        if (const auto dataDir = line.Value("--data-dir")) run.insert(run.end(), {"--data-dir", *dataDir});
        for (const char* flag : {"--json", "--quiet", "--no-color"})
            if (line.Has(flag)) run.emplace_back(flag);
        return RunCommand(run, out, err);
    } catch (const UsageError& error) {
        err << "zelvane demo: " << error.what() << "\n\n" << kDemoUsage;
        return 2;
    }
}

} // namespace Zelvane::App
