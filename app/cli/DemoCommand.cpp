/*
 * Turns the `zelvane demo` options into one scenario run and picks which of two bundled scenarios
 * it plays. CLI11 fills the command's fields through the references bound in Define, so Execute
 * counts on parsing having finished. Execute looks for the mark of an earlier launch in the data
 * folder, then hands the chosen scenario and a copy of the options to RunScenarioCommand, whose
 * result is the exit code. DemoCommand reaches the same command by its path through
 * RunCommandLine.
 */
#include "app/cli/DemoCommand.h"

#include <filesystem>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/RunCommand.h"
#include "app/cli/SessionOptions.h"
#include "app/content/ContentPackLoader.h"
#include "app/content/FirstLaunchOnly.h"
#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/Storage.h"

namespace Zelvane::App {

namespace {

// Whether a first launch finished in `dataFolder`: its settings hold what the onboarding writes.
bool LaunchedBefore(const std::string& dataFolder) {
    // The error_code overload keeps a missing or unreachable folder from throwing; either way the
    // answer is false and no engine is built.
    std::error_code unreadable;
    if (!std::filesystem::is_regular_file(
            std::filesystem::path(dataFolder) / Platform::SettingsStore::kFileName, unreadable))
        return false;
    Platform::Engine engine;
    engine.log().setEchoToStderr(false); // the run itself reports a faulty settings file
    // The folder has to be set before the setting is read, or the lookup would not concern
    // dataFolder. An absent setting reads as 0, and any value but 1 counts as not launched.
    engine.GetService<Platform::Storage>().setDataFolder(dataFolder);
    return engine.GetService<Platform::SettingsStore>().GetInt(FirstLaunchOnly::kSetting, 0) == 1;
}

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
                        "video store are embedded servers on 127.0.0.1 serving the demo pack's files.\n"
                        "Run again with the same --data-dir, it is a later launch: the main scene at\n"
                        "once, without the onboarding, and everything from the cache.");
        app.add_option("--data-dir", _dataDir,
                       "keep the app's data (video cache, settings) in DIR; run twice\n"
                       "with the same DIR and the second run is a later launch, with\n"
                       "no onboarding and nothing downloaded (default: a fresh\n"
                       "temporary folder)")
            ->type_name("DIR");
        app.add_option("--record", _session.app.outputs.recordFile,
                       "record the launch as a film with its sound")
            ->type_name("OUT.mp4");
        AddTimelineOptions(app, _session);
        app.footer("Exit codes: 0 the launch did what it shows; 1 it did not (FILE:LINE: expected\n"
                   "..., saw ... on stderr), or the film cannot be written; 130 and 143 stopped by\n"
                   "SIGINT or SIGTERM.");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        ScenarioRunOptions options;
        options.app = _session.app;
        options.app.dataFolder = _dataDir;
        options.style = TimelineStyleOf(_session, out, noColor);
        // The && guards the dereference: without --data-dir the first launch plays and no settings
        // are looked at. With one, a stored 1 picks later-launch.scn, while an empty folder picks
        // first-launch.scn.
        const char* scenario =
            _dataDir && LaunchedBefore(*_dataDir) ? "later-launch.scn" : "first-launch.scn";
        return RunScenarioCommand("zelvane demo", (DefaultContentFolder() / "scenarios" / scenario).string(),
                                  options, out, err);
    }

private:
    std::optional<std::string> _dataDir;
    SessionOptions _session;
};

} // namespace

std::unique_ptr<Command> MakeDemoCommand() { return std::make_unique<Demo>(); }

int DemoCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"demo"}, arguments, out, err);
}

} // namespace Zelvane::App
