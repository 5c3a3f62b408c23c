#include "app/cli/RunCommand.h"

#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "app/cli/CommandLine.h"
#include "app/cli/TerminalColor.h"
#include "app/cli/TrackCommand.h"
#include "app/scenario/ControlOperations.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioRun.h"

namespace Zelvane::App {

namespace {

// `zelvane run --list-commands`: from the tables the parser reads, so it says what the parser accepts.
void ListScenarioCommands(std::ostream& out) {
    out << "Scenario commands (one a line; a word with spaces in double quotes, # starts a comment):\n";
    for (const auto& [name, usage] : ScenarioCommands::Standard().usages()) {
        std::istringstream lines(usage);
        for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    }
    out << "\nOperations for call OBJECT COMPONENT.OPERATION (see `zelvane scene tree` for the objects):\n";
    for (const std::string& operation : ControlOperations::Standard().Names())
        out << "  " << operation << "\n";
}

class Run final : public Command {
public:
    std::vector<std::string> path() const override { return {"run"}; }
    std::string summary() const override { return "run the app through a scenario and print its timeline"; }

    void Define(CLI::App& app) override {
        app.description("Runs the app on a content pack through a scenario (a timeline of what the user\n"
                        "and the world do) and prints what the app did, one event a line.");
        app.add_option("SCENARIO", _scenario, "the scenario file")->type_name("");
        app.add_option("--content", _content, "content pack folder (default: the bundled demo calendar)")
            ->type_name("DIR");
        app.add_option("--data-dir", _options.dataFolder,
                       "the app's persistent data folder (video cache, settings);\n"
                       "default: a fresh temporary folder, removed afterwards")
            ->type_name("DIR");
        app.add_option("--video-url", _options.videoUrl,
                       "the video store's folder address, http or https (default: an\n"
                       "embedded server on 127.0.0.1 serving the pack's videos/ folder)")
            ->type_name("URL");
        app.add_option("--config-url", _options.configUrl,
                       "the configuration service's base address (default: the\n"
                       "embedded server, serving the pack's config/STATE.json)")
            ->type_name("URL");
        app.add_option("--config-state", _options.configState, "the configuration state (a lowercase GUID)")
            ->type_name("ID");
        CLI::Option* camera = app.add_option("--camera", _options.cameraSource,
                                             "the tracking service recognises the pack's printed pictures\n"
                                             "in camera frames instead of following `track` lines: a\n"
                                             "video file, a folder of numbered images, camera:N or\n"
                                             "/dev/videoN; one frame of the source per frame of the app")
                                  ->type_name("SOURCE");
        for (CLI::Option* setting : AddCameraOptions(app, _options.camera)) {
            if (setting->check_name("--fov")) {
                // Without --camera it is the virtual camera's, over the table.
                setting->description("horizontal field of view of the camera: the camera's for\n"
                                     "--camera, else the virtual camera's over the table");
                continue;
            }
            setting->needs(camera);
        }
        app.add_option("--record", _options.outputs.recordFile,
                       "record the whole run as a video with its sound, at the render\n"
                       "size and the frame rate of the scenario's frame time")
            ->type_name("OUT.mp4");
        app.add_option("--snapshots", _options.outputs.snapshotFolder,
                       "every `snapshot NAME` line also writes DIR/NAME.png")
            ->type_name("DIR");
        app.add_option("--audio-out", _options.outputs.audioFile, "write the run's mixed sound")
            ->type_name("OUT.wav");
        app.add_flag("--json", _json, "print the events as JSON lines");
        app.add_flag("-q,--quiet", _quiet, "print only warnings, errors and the summary");
        app.add_flag("--strict", _strict,
                     "a warning, error or exception in the log fails the run (exit\n"
                     "code 1), as a failed expectation does");
        app.add_flag("--list-commands", _listCommands,
                     "print the scenario commands with their arguments, and the\n"
                     "operations `call` can run, then stop");
        app.footer("Exit codes: 0 the scenario ran to its end and every expectation held; 1 an\n"
                   "expectation failed (FILE:LINE: expected ..., saw ... on stderr), the log\n"
                   "had a warning or error under --strict, the content pack is bad, the camera\n"
                   "source or a reference image cannot be read, or an output file cannot be\n"
                   "written or drawn; 2 the scenario or the command line is bad (FILE:LINE:\n"
                   "message on stderr).");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        if (_listCommands) {
            ListScenarioCommands(out);
            return 0;
        }
        if (_scenario.empty()) throw UsageError("SCENARIO is required");
        ScenarioRunOptions options;
        options.content = _content;
        options.app = _options;
        options.app.outputs.fieldOfView = static_cast<float>(_options.camera.fieldOfView);
        if (&err == &std::cerr && ::isatty(STDERR_FILENO)) options.app.progress = &err;
        options.timeline = &out;
        options.style.format = _json ? TimelineFormat::Json : TimelineFormat::Text;
        options.style.quiet = _quiet;
        options.style.color = !_json && ColorWanted(out, noColor);
        options.strict = _strict;
        options.expectationEcho = &err;
        const ScenarioRunResult result = RunScenarioFile(_scenario, options, nullptr);
        switch (result.fault) {
        case ScenarioFault::None:
            break;
        case ScenarioFault::Setting:
            throw UsageError(result.message);
        case ScenarioFault::Content:
        case ScenarioFault::Scenario:
            err << result.message << "\n";
            break;
        case ScenarioFault::Camera:
        case ScenarioFault::Output:
        case ScenarioFault::Expected: {
            std::istringstream lines(result.message);
            for (std::string line; std::getline(lines, line);) err << "zelvane run: " << line << "\n";
            break;
        }
        }
        return result.status;
    }

private:
    std::string _scenario;
    std::optional<std::string> _content;
    AppOptions _options;
    bool _json = false;
    bool _quiet = false;
    bool _strict = false;
    bool _listCommands = false;
};

} // namespace

std::unique_ptr<Command> MakeRunCommand() { return std::make_unique<Run>(); }

int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"run"}, arguments, out, err);
}

} // namespace Zelvane::App
