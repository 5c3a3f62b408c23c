/*
 * Runs the bundled first-launch scenario by translating this command's options into a word list
 * for RunCommand. Execute does no work of its own beyond that translation, so output, recording
 * and the exit code are those of the run command. An option added here has an effect only if
 * Execute passes it on as well.
 */
#include "app/cli/DemoCommand.h"

#include <optional>

#include <CLI/CLI.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/RunCommand.h"
#include "app/content/ContentPackLoader.h"

namespace Zelvane::App {

namespace {

class Demo final : public Command {
public:
    std::vector<std::string> path() const override { return {"demo"}; }
    std::string summary() const override { return "the bundled demo calendar's first launch, end to end"; }

    void Define(CLI::App& app) override {
        app.description("Runs the bundled demo calendar's first launch end to end: the loading screen,\n"
                        "the onboarding (its links page switched off by the configuration service), a\n"
                        "page recognised, the panel filled and raised, the page's video fragments\n"
                        "downloaded and rotated with dissolves, a tap on a link, a turn to landscape\n"
                        "and back, the page lost and found again. The configuration service and the\n"
                        "video store are embedded servers on 127.0.0.1 serving the demo pack's files.");
        app.add_option("--data-dir", _dataDir,
                       "keep the app's data (video cache, settings) in DIR; run twice\n"
                       "with the same DIR and the second run plays from the cache\n"
                       "(default: a fresh temporary folder)")
            ->type_name("DIR");
        app.add_option("--record", _film, "record the first launch as a film with its sound")
            ->type_name("OUT.mp4");
        app.add_flag("--json", _json, "print the events as JSON lines");
        app.add_flag("-q,--quiet", _quiet, "print only warnings, errors and the summary");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        // The scenario's path comes first and the options follow. With `-q --record a.mp4` the
        // list becomes the path, --record, a.mp4, --quiet.
        std::vector<std::string> run = {(DefaultContentFolder() / "scenarios" / "first-launch.scn").string()};
        // Option and value are added as two separate words, so a folder name with spaces needs no
        // quoting. When the option was not given nothing is added, which leaves the default to the
        // run command.
        if (_dataDir) run.insert(run.end(), {"--data-dir", *_dataDir});
        if (_film) run.insert(run.end(), {"--record", *_film});
        if (_json) run.emplace_back("--json");
        if (_quiet) run.emplace_back("--quiet");
        // `noColor` is not one of this class's own options; it is inherited, and has to be passed
        // on like the others.
        if (noColor) run.emplace_back("--no-color");
        return RunCommand(run, out, err);
    }

private:
    // Unset and empty are different here: an empty value that was given is still passed on.
    std::optional<std::string> _dataDir;
    std::optional<std::string> _film;
    bool _json = false;
    bool _quiet = false;
};

} // namespace

std::unique_ptr<Command> MakeDemoCommand() { return std::make_unique<Demo>(); }

int DemoCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"demo"}, arguments, out, err);
}

} // namespace Zelvane::App
