/*
 * Runs a scenario and turns its outcome into text on err and an exit code. Run gathers its parsed
 * options into a ScenarioRunOptions and passes them to RunScenarioCommand, which other commands
 * can share; that function adds the streams and the interrupt flag, calls RunScenarioFile and
 * sorts the fault it returns. A wrong setting leaves as a UsageError, while the other faults are
 * printed and the result's status is returned. With --list-commands no scenario runs, and the
 * command and operation tables are printed instead.
 */
#include "app/cli/RunCommand.h"

#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "app/cli/CommandLine.h"
#include "app/cli/SessionOptions.h"
#include "app/content/AppComponentTypes.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioRun.h"
#include "app/support/InterruptSignals.h"
#include "app/timeline/TextEscapes.h"

namespace Zelvane::App {

namespace {

// `zelvane run --list-commands`: from the tables the parser reads, so it says what the parser accepts.
void ListScenarioCommands(std::ostream& out) {
    out << "Scenario commands (one a line; a word with spaces in double quotes, # starts a comment):\n";
    for (const auto& [name, usage] : ScenarioCommands::Standard().usages()) {
        // A usage text can hold several lines; each is indented by itself, so that the later ones
        // line up under the first.
        std::istringstream lines(usage);
        for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    }
    out << "\nOperations for call OBJECT COMPONENT.OPERATION (see `zelvane scene tree` for the objects):\n";
    for (const std::string& operation : AppComponentTypes().OperationUsages())
        out << "  " << operation << "\n";
}

class Run final : public Command {
public:
    std::vector<std::string> path() const override { return {"run"}; }
    std::string summary() const override { return "run the app through a scenario and print its timeline"; }

    void Define(CLI::App& app) override {
        app.description("Runs the app on a content pack through a scenario (a timeline of what the user\n"
                        "and the world do) and prints what the app did, one event a line.");
        // Not marked as required, because --list-commands has to parse without a scenario; Execute
        // checks for an empty name once it knows that a run is wanted.
        app.add_option("SCENARIO", _scenario, "the scenario file")->type_name("");
        AddSessionOptions(app, _session,
                          "horizontal field of view of the camera: the camera's for\n"
                          "--camera, else the virtual camera's over the table");
        app.add_option("--record", _session.app.outputs.recordFile,
                       "record the whole run as a video with its sound, at the render\n"
                       "size and the frame rate of the scenario's frame time")
            ->type_name("OUT.mp4");
        app.add_option("--snapshots", _session.app.outputs.snapshotFolder,
                       "every `snapshot NAME` line also writes DIR/NAME.png")
            ->type_name("DIR");
        app.add_option("--audio-out", _session.app.outputs.audioFile, "write the run's mixed sound")
            ->type_name("OUT.wav");
        // get_option throws when --camera is not defined yet, so AddSessionOptions has to be
        // called before this.
        app.add_flag("--outline", _session.app.outputs.outlines,
                     "in what --record and --snapshots draw of a camera run, outline each\n"
                     "page the camera's tracker sees, with its name and state")
            ->needs(app.get_option("--camera"));
        AddTimelineOptions(app, _session);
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
                   "message on stderr); 130 and 143 stopped by SIGINT or SIGTERM between two\n"
                   "frames, its files complete up to there and its temporary data folder removed.");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        if (_listCommands) {
            ListScenarioCommands(out);
            return 0;
        }
        if (_scenario.empty()) throw UsageError("SCENARIO is required");
        ScenarioRunOptions options;
        options.content = _session.content;
        options.app = _session.app;
        // The outputs carry a field of view of their own, as a float, next to the camera's;
        // copying it makes the two agree.
        options.app.outputs.fieldOfView = static_cast<float>(_session.app.camera.fieldOfView);
        options.style = TimelineStyleOf(_session, out, noColor);
        options.strict = _strict;
        return RunScenarioCommand("zelvane run", _scenario, options, out, err);
    }

private:
    std::string _scenario;
    SessionOptions _session;
    bool _strict = false;
    bool _listCommands = false;
};

} // namespace

// Takes the options by value, so the pointers set below do not reach the caller's copy. They point
// at the caller's streams and at a static flag, which all outlast the run.
int RunScenarioCommand(const std::string& command, const std::string& scenario, ScenarioRunOptions options,
                       std::ostream& out, std::ostream& err) {
    // Progress is shown just when err is the process's own stderr and that is a terminal. With a
    // string stream as err, or with stderr redirected to a file, options.app.progress keeps the
    // value it came with.
    if (&err == &std::cerr && ::isatty(STDERR_FILENO)) options.app.progress = &err;
    options.timeline = &out;
    options.expectationEcho = &err;
    // Needs a name to live until the function returns; an unnamed temporary would be gone at the
    // end of this statement, before the run begins.
    const InterruptSignals signals;
    options.interruption = &InterruptSignals::received;
    const ScenarioRunResult result = RunScenarioFile(scenario, options, nullptr);
    // The faults are listed without a default, so a compiler can warn when the enum gains one that
    // is not handled here. None prints nothing and still returns result.status, so the exit code
    // comes from the result and not from this switch.
    switch (result.fault) {
    case ScenarioFault::None:
        break;
    case ScenarioFault::Setting:
        throw UsageError(result.message);
    case ScenarioFault::Content:
    case ScenarioFault::Scenario:
    case ScenarioFault::Camera:
    case ScenarioFault::Output:
    case ScenarioFault::Busy:
    case ScenarioFault::Expected:
    case ScenarioFault::Interrupted: {
        // A line each, escaped as the timeline escapes text (a pack's or a scenario's words act on
        // nothing); faults that name their file and line stand alone, the others name the command.
        const bool located =
            result.fault == ScenarioFault::Content || result.fault == ScenarioFault::Scenario;
        // Splitting first gives each line its own prefix: a two-line Output message under `zelvane
        // run` prints two lines that both begin with 'zelvane run: ', while a Scenario message
        // prints its lines bare. An empty message prints nothing.
        std::istringstream lines(result.message);
        for (std::string line; std::getline(lines, line);)
            err << (located ? "" : command + ": ") << TerminalText(line) << "\n";
        break;
    }
    }
    return result.status;
}

std::unique_ptr<Command> MakeRunCommand() { return std::make_unique<Run>(); }

int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"run"}, arguments, out, err);
}

} // namespace Zelvane::App
