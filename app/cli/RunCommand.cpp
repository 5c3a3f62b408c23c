#include "app/cli/RunCommand.h"

#include <cstdlib>
#include <iostream>
#include <set>

#include <unistd.h>

#include "app/AppSession.h"
#include "app/cli/CommandLine.h"
#include "app/cli/TrackCommand.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Errors.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

const char* const kRunUsage = R"(Usage: zelvane run SCENARIO [options]

Runs the app on a content pack through a scenario (a timeline of what the user
and the world do) and prints what the app did, one event a line.

Options:
  --content DIR   content pack folder (default: the bundled demo calendar)
  --data-dir DIR  the app's persistent data folder (video cache, settings);
                  default: a fresh temporary folder, removed afterwards
  --video-url URL the video store's folder address (default: an embedded
                  server on 127.0.0.1 serving the pack's videos/ folder)
  --config-url URL   the configuration service's base address (default: the
                  embedded server, serving the pack's config/STATE.json)
  --config-state ID  the configuration state (a lowercase GUID)
  --camera SOURCE the tracking service recognises the pack's printed pictures
                  in camera frames instead of following `track` lines: a
                  video file, a folder of numbered images, camera:N or
                  /dev/videoN; one frame of the source per frame of the app
  --intrinsics FILE, --fov DEG, --fps N, --remove-after S
                  camera settings, as for `zelvane track`
  --json          print the events as JSON lines
  --quiet         print only warnings, errors and the summary
  --no-color      plain text even on a terminal (colours are used only there)
  -h, --help      show this help

Exit codes: 0 the scenario ran to its end; 1 the content pack is bad, or the
camera source or a reference image cannot be read; 2 the scenario is bad
(FILE:LINE: message on stderr).
)";

int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        std::set<std::string> valued{"--content",    "--data-dir",     "--video-url",
                                     "--config-url", "--config-state", "--camera"};
        valued.insert(std::begin(kCameraOptionFlags), std::end(kCameraOptionFlags));
        const CommandLine line(arguments, valued, {"--json", "--quiet", "--no-color", "--help", "-h"});
        if (line.Has("--help") || line.Has("-h")) {
            out << kRunUsage;
            return 0;
        }
        if (line.positional().size() != 1) throw UsageError("run needs exactly one SCENARIO file");
        const bool json = line.Has("--json");
        AppOptions options;
        options.cameraSource = line.Value("--camera");
        options.camera = CameraOptionsFrom(line);
        if (!options.cameraSource)
            for (const char* flag : kCameraOptionFlags)
                if (line.Value(flag)) throw UsageError(std::string(flag) + " needs --camera");

        const auto pack =
            ContentPackLoader().Load(line.Value("--content").value_or(DefaultContentFolder().string()));
        TimelineStyle style;
        style.format = json ? TimelineFormat::Json : TimelineFormat::Text;
        style.quiet = line.Has("--quiet");
        style.color = !json && !line.Has("--no-color") && &out == &std::cout && ::isatty(STDOUT_FILENO) &&
                      std::getenv("NO_COLOR") == nullptr;
        Timeline timeline(out, style);
        options.dataFolder = line.Value("--data-dir");
        options.videoUrl = line.Value("--video-url");
        options.configUrl = line.Value("--config-url");
        options.configState = line.Value("--config-state");
        std::unique_ptr<AppSession> made;
        try {
            made = std::make_unique<AppSession>(*pack, timeline, options);
        } catch (const Platform::Vision::VisionException&) {
            throw;
        } catch (const Platform::Exception& error) {
            throw UsageError(error.what());
        }
        AppSession& session = *made;

        ScenarioParseState state;
        state.hasScene = [&session](int index) { return session.engine().HasScene(index); };
        state.camera = session.camera() != nullptr;
        const auto steps = ScenarioRunner::ParseFile(line.positional().front(), state);
        ScenarioRunner::Run(steps, session);
        timeline.PrintSummary(session.engine().time().frameCount, session.engine().time().time);
        // The timeline shows where the camera failed; the run still did not do what was asked.
        if (session.camera() && session.camera()->failure()) {
            err << "zelvane run: camera: " << *session.camera()->failure() << "\n";
            return 1;
        }
        return 0;
    } catch (const UsageError& error) {
        err << "zelvane run: " << error.what() << "\n\n" << kRunUsage;
        return 2;
    } catch (const ContentError& error) {
        err << error.what() << "\n";
        return 1;
    } catch (const Platform::Vision::VisionException& error) {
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

} // namespace Zelvane::App
