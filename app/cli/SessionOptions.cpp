/*
 * Turns a command line into a running app session for the commands that need one. The option
 * functions bind CLI11 options straight to the fields of a SessionOptions, so parsing fills it;
 * the filled structure then supplies the timeline's style and the AppOptions the session is built
 * from. Failures take two routes: a malformed setting becomes a usage error while the session is
 * being made, and what a command's body throws becomes a message and an exit code.
 */
#include "app/cli/SessionOptions.h"

#include <CLI/CLI.hpp>
#include <opencv2/core.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/TerminalColor.h"
#include "app/cli/TrackCommand.h"
#include "app/content/ContentError.h"
#include "app/scenario/ScenarioError.h"
#include "platform/core/Errors.h"
#include "platform/media/MediaException.h"
#include "platform/render/RenderException.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

// CLI11 keeps references to the fields bound here, so `options` must stay alive and in place until
// parsing is over.
void AddSessionOptions(CLI::App& app, SessionOptions& options, const std::string& fovText) {
    app.add_option("--content", options.content, "content pack folder (default: the bundled demo calendar)")
        ->type_name("DIR");
    app.add_option("--data-dir", options.app.dataFolder,
                   "the app's persistent data folder (video cache, settings);\n"
                   "default: a fresh temporary folder, removed afterwards")
        ->type_name("DIR");
    app.add_option("--video-url", options.app.videoUrl,
                   "the video store's folder address, http or https (default: an\n"
                   "embedded server on 127.0.0.1 serving the pack's videos/ folder)")
        ->type_name("URL");
    app.add_option("--config-url", options.app.configUrl,
                   "the configuration service's base address (default: the\n"
                   "embedded server, serving the pack's config/STATE.json)")
        ->type_name("URL");
    app.add_option("--config-state", options.app.configState, "the configuration state (a lowercase GUID)")
        ->type_name("ID");
    CLI::Option* camera = app.add_option("--camera", options.app.cameraSource,
                                         "the tracking service recognises the pack's printed pictures\n"
                                         "in camera frames instead of following `track` lines: a\n"
                                         "video file, a folder of numbered images, an rtsp:// or\n"
                                         "http:// stream, camera:N or /dev/videoN; one frame of the\n"
                                         "source per frame of the app")
                              ->type_name("SOURCE");
    // The shared function declares the camera settings, then each is tied to --camera, so that
    // CLI11 refuses the setting when --camera is absent. --fov is exempt because it also has a
    // meaning without a camera source; it gets the caller's wording instead.
    for (CLI::Option* setting : AddCameraOptions(app, options.app.camera)) {
        if (setting->check_name("--fov")) {
            // Without --camera it is the virtual camera's, over the table.
            setting->description(fovText);
            continue;
        }
        setting->needs(camera);
    }
}

void AddTimelineOptions(CLI::App& app, SessionOptions& options) {
    app.add_flag("--json", options.json, "print the events as JSON lines");
    app.add_flag("-q,--quiet", options.quiet, "print only warnings, errors and the summary");
}

TimelineStyle TimelineStyleOf(const SessionOptions& options, std::ostream& out, bool noColor) {
    TimelineStyle style;
    style.format = options.json ? TimelineFormat::Json : TimelineFormat::Text;
    style.quiet = options.quiet;
    // JSON lines stay free of colour codes even on a terminal; for text the decision is left to
    // ColorWanted.
    style.color = !options.json && ColorWanted(out, noColor);
    return style;
}

// Only AppSettingError is turned into a UsageError here; another exception from the constructor
// reaches the caller unchanged.
std::unique_ptr<AppSession> MakeSession(ContentPack& pack, Timeline& timeline, const AppOptions& options) {
    try {
        return std::make_unique<AppSession>(pack, timeline, options);
    } catch (const AppSettingError& error) {
        throw UsageError(error.what());
    }
}

// A normal return passes on the body's own exit code. The messages of ContentError and
// ScenarioError are printed as they stand, the others behind the command's name. An exception that
// matches no handler leaves this function.
int ReportSessionErrors(const std::string& command, std::ostream& err, const std::function<int()>& body) {
    try {
        return body();
    } catch (const ContentError& error) {
        err << error.what() << "\n";
        return 1;
    } catch (const Platform::Vision::VisionException& error) {
        err << "zelvane " << command << ": " << error.what() << "\n";
        return 1;
    } catch (const Platform::Render::RenderException& error) {
        err << "zelvane " << command << ": " << error.what() << "\n";
        return 1;
    } catch (const Platform::MediaException& error) {
        // A recording, snapshot or sound file that cannot be made or completed.
        err << "zelvane " << command << ": " << error.what() << "\n";
        return 1;
    } catch (const cv::Exception& error) {
        // OpenCV throws its own exception type, so it needs a separate handler; the added label
        // ties the message to the camera.
        err << "zelvane " << command << ": camera: " << error.what() << "\n";
        return 1;
    } catch (const Platform::DataFolderInUse& error) {
        err << "zelvane " << command << ": " << error.what() << "\n";
        return 1;
    } catch (const ScenarioError& error) {
        err << error.what() << "\n";
        return 2;
    }
}

} // namespace Zelvane::App
