#include "app/cli/RunCommand.h"

#include <iostream>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "app/AppSession.h"
#include "app/cli/CommandLine.h"
#include "app/cli/SessionOptions.h"
#include "app/content/ContentPackLoader.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/vision/CameraTrackingBackend.h"

namespace Zelvane::App {

namespace {

class Run final : public Command {
public:
    std::vector<std::string> path() const override { return {"run"}; }
    std::string summary() const override { return "run the app through a scenario and print its timeline"; }

    void Define(CLI::App& app) override {
        app.description("Runs the app on a content pack through a scenario (a timeline of what the user\n"
                        "and the world do) and prints what the app did, one event a line.");
        app.add_option("SCENARIO", _scenario, "the scenario file")->required()->type_name("");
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
        AddTimelineOptions(app, _session);
        app.footer("Exit codes: 0 the scenario ran to its end; 1 the content pack is bad, the\n"
                   "camera source or a reference image cannot be read, or an output file cannot\n"
                   "be written or drawn; 2 the scenario or the command line is bad (FILE:LINE:\n"
                   "message on stderr).");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        return ReportSessionErrors("run", err, [&] {
            const auto pack =
                ContentPackLoader().Load(_session.content.value_or(DefaultContentFolder().string()));
            Timeline timeline(out, TimelineStyleOf(_session, out, noColor));
            AppOptions& options = _session.app;
            options.outputs.fieldOfView = static_cast<float>(options.camera.fieldOfView);
            if (&err == &std::cerr && ::isatty(STDERR_FILENO)) options.progress = &err;
            const auto made = MakeSession(*pack, timeline, options);
            AppSession& session = *made;

            ScenarioParseState state;
            state.hasScene = [&session](int index) { return session.engine().HasScene(index); };
            state.camera = session.camera() != nullptr;
            const auto steps = ScenarioRunner::ParseFile(_scenario, state);
            ScenarioRunner::Run(steps, session);
            session.outputs().Finish();
            timeline.PrintSummary(session.engine().time().frameCount, session.engine().time().time);
            // The timeline shows where the camera failed; the run still did not do what was asked.
            if (session.camera() && session.camera()->failure()) {
                err << "zelvane run: camera: " << *session.camera()->failure() << "\n";
                return 1;
            }
            return 0;
        });
    }

private:
    std::string _scenario;
    SessionOptions _session;
};

} // namespace

std::unique_ptr<Command> MakeRunCommand() { return std::make_unique<Run>(); }

int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"run"}, arguments, out, err);
}

} // namespace Zelvane::App
