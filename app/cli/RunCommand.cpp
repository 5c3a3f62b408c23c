#include "app/cli/RunCommand.h"

#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "app/AppSession.h"
#include "app/cli/CommandLine.h"
#include "app/cli/TerminalColor.h"
#include "app/cli/TrackCommand.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/scenario/ControlOperations.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Errors.h"
#include "platform/media/MediaException.h"
#include "platform/render/RenderException.h"
#include "platform/vision/CameraTrackingBackend.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

namespace {

// Failed expectations go to standard error too, as they happen.
class ExpectationEcho final : public TimelineListener {
public:
    ExpectationEcho(std::ostream& err, const Timeline& timeline) : _err(err), _timeline(timeline) {}
    void OnEvent(const TimelineEvent& event) override {
        if (event.kind == "expect") _err << TerminalText(_timeline.Stable(event.text)) << "\n";
    }

private:
    std::ostream& _err;
    const Timeline& _timeline;
};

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
        try {
            const auto pack = ContentPackLoader().Load(_content.value_or(DefaultContentFolder().string()));
            TimelineStyle style;
            style.format = _json ? TimelineFormat::Json : TimelineFormat::Text;
            style.quiet = _quiet;
            style.color = !_json && ColorWanted(out, noColor);
            Timeline timeline(out, style);
            ExpectationEcho echo(err, timeline);
            timeline.AddListener(echo);
            _options.outputs.fieldOfView = static_cast<float>(_options.camera.fieldOfView);
            if (&err == &std::cerr && ::isatty(STDERR_FILENO)) _options.progress = &err;
            std::unique_ptr<AppSession> made;
            try {
                made = std::make_unique<AppSession>(*pack, timeline, _options);
            } catch (const Platform::Vision::VisionException&) {
                throw;
            } catch (const Platform::Render::RenderException&) {
                throw;
            } catch (const Platform::MediaException&) {
                throw;
            } catch (const Platform::Exception& error) {
                // A malformed address ("Bad url: ...") or configuration state.
                throw UsageError(error.what());
            }
            AppSession& session = *made;

            ScenarioParseState state;
            state.hasScene = [&session](int index) { return session.engine().HasScene(index); };
            state.camera = session.camera() != nullptr;
            const auto steps = ScenarioRunner::ParseFile(_scenario, state);
            ScenarioRunner::Run(steps, session);
            session.outputs().Finish();
            timeline.PrintSummary(session.engine().time().frameCount, session.engine().time().time);
            int code = 0;
            if (const int failed = session.expectations().failed()) {
                err << "zelvane run: " << failed << " of " << failed + session.expectations().held()
                    << (failed + session.expectations().held() == 1 ? " expectation" : " expectations")
                    << " failed\n";
                code = 1;
            }
            const int warnings = timeline.count("warning");
            const int errors = timeline.count("error") + timeline.count("exception");
            if (_strict && warnings + errors > 0) {
                err << "zelvane run: --strict: the log has " << warnings
                    << (warnings == 1 ? " warning" : " warnings") << " and " << errors
                    << (errors == 1 ? " error" : " errors") << "\n";
                code = 1;
            }
            // The timeline shows where the camera failed; the run still did not do what was asked.
            if (session.camera() && session.camera()->failure()) {
                err << "zelvane run: camera: " << *session.camera()->failure() << "\n";
                return 1;
            }
            return code;
        } catch (const ContentError& error) {
            err << error.what() << "\n";
            return 1;
        } catch (const Platform::Vision::VisionException& error) {
            err << "zelvane run: " << error.what() << "\n";
            return 1;
        } catch (const Platform::Render::RenderException& error) {
            err << "zelvane run: " << error.what() << "\n";
            return 1;
        } catch (const Platform::MediaException& error) {
            // A recording, snapshot or sound file that cannot be made or completed.
            err << "zelvane run: " << error.what() << "\n";
            return 1;
        } catch (const cv::Exception& error) {
            err << "zelvane run: camera: " << error.what() << "\n";
            return 1;
        } catch (const ScenarioError& error) {
            err << error.what() << "\n";
            return 2;
        }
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
