/*
 * Runs picture tracking over a frame source, prints what each frame found and closes with
 * statistics. Execute steps one camera backend frame by frame: either a bare one it polls itself
 * or, when a film is wanted, the one inside an app session that Film sets up and advances. After
 * each step the loop reads the backend's tracker, timing and last frame, so printing and counting
 * are the same in both modes. Progress shares standard error with the warnings and must be wiped
 * before other text is written there. The camera options are declared here too, for reuse by other
 * commands.
 */
#include "app/cli/TrackCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <numeric>
#include <set>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "app/cli/CommandLine.h"
#include "app/cli/OptionChecks.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/support/InterruptSignals.h"
#include "app/timeline/Timeline.h"
#include "platform/media/MediaException.h"
#include "platform/render/RenderException.h"
#include "platform/vision/CameraTrackingBackend.h"
#include "platform/vision/FrameSource.h"
#include "platform/vision/ImageTracker.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

namespace {

// The scene `--film` draws (the demo pack's scenes/camera-view.yaml).
constexpr const char* kCameraView = "Camera View";

using namespace Platform::Vision;

// Frames done, frames per second and the time left, on one line rewritten in place.
class Progress {
public:
    Progress(std::ostream& err, std::optional<long> total) : _err(err), _total(total) {}
    ~Progress() {
        // Wipes the progress line, so that whatever is printed next starts on a clean row. Nothing
        // is written if no line was ever shown, which keeps control codes out of the output.
        if (_shown) _err << "\r\033[K" << std::flush;
    }
    void Update(long done) {
        const auto now = std::chrono::steady_clock::now();
        // The first call draws at once; later ones redraw at most every 200 ms, so a fast source
        // does not spend its time on terminal output.
        if (_shown && now - _last < std::chrono::milliseconds(200)) return;
        const double seconds = std::chrono::duration<double>(now - _start).count();
        // The rate is the average since construction, not the current speed, and is 0 if no time
        // has passed, which selects the shorter line without an estimate.
        const double fps = seconds > 0 ? done / seconds : 0;
        char line[128];
        if (_total && fps > 0) {
            // With 3000 frames in total, 1000 done and 25 fps, 2000 / 25 gives 80 seconds, shown
            // as 1:20. The clamp keeps the estimate at 0:00 should more frames arrive than the
            // total promised.
            const long left = std::lround(std::max(0L, *_total - done) / fps);
            // The carriage return goes back to the start of the row and the closing escape clears
            // what is left of a longer previous line.
            std::snprintf(line, sizeof line, "\rframe %ld of %ld, %.1f fps, %ld:%02ld left\033[K", done,
                          *_total, fps, left / 60, left % 60);
        } else {
            std::snprintf(line, sizeof line, "\rframe %ld, %.1f fps\033[K", done, fps);
        }
        _err << line << std::flush;
        _shown = true;
        _last = now;
    }

private:
    std::ostream& _err;
    std::optional<long> _total;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now(), _last;
    bool _shown = false;
};

// Formats with a fixed number of decimals without touching the stream's own flags, so Fixed(2.5,
// 3) gives 2.500. The buffer holds 31 characters; longer text is cut off, not overrun.
std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Writes one complete JSON object per line, so a reader can parse the output while tracking goes
// on. A frame without pictures gets an empty array, and pictures removed in this frame are not
// mentioned, unlike in the text form.
void PrintJsonFrame(std::ostream& out, const Frame& frame, double ms,
                    const std::vector<TrackedPicture>& pictures) {
    out << "{\"frame\":" << frame.index << ",\"ms\":" << Fixed(ms, 3) << ",\"pictures\":[";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const TrackedPicture& picture = pictures[i];
        out << (i ? "," : "") << "{\"name\":" << JsonQuote(picture.name) << ",\"state\":\""
            << Platform::AR::ToString(picture.state) << "\",\"corners\":[";
        for (int c = 0; c < 4; ++c)
            out << (c ? "," : "") << "[" << Fixed(picture.corners[c].x, 2) << ","
                << Fixed(picture.corners[c].y, 2) << "]";
        out << "],\"inliers\":" << picture.inliers << "}";
    }
    out << "]}\n";
}

void PrintTextFrame(std::ostream& out, const Frame& frame, const ImageTracker& tracker) {
    out << "frame " << frame.index << " " << Fixed(frame.timestamp, 3) << "s"
        << (tracker.lastFrameDetected() ? " detect" : " follow") << ":";
    // The dash marks a frame with nothing to report; a frame in which a picture was just removed
    // does have something, even if no picture is left.
    if (tracker.pictures().empty() && tracker.removed().empty()) out << " -";
    for (const std::string& name : tracker.removed()) out << " " << name << " removed;";
    for (const TrackedPicture& picture : tracker.pictures()) {
        const auto& p = picture.position;
        const auto& q = picture.rotation;
        out << " " << picture.name << " " << Platform::AR::ToString(picture.state) << " corners";
        for (const cv::Point2f& corner : picture.corners)
            out << " (" << Fixed(corner.x, 1) << ", " << Fixed(corner.y, 1) << ")";
        out << " position (" << Fixed(p.x, 3) << ", " << Fixed(p.y, 3) << ", " << Fixed(p.z, 3)
            << ") rotation (" << Fixed(q.x, 3) << ", " << Fixed(q.y, 3) << ", " << Fixed(q.z, 3) << ", "
            << Fixed(q.w, 3) << ") inliers " << picture.inliers << ";";
    }
    out << "\n";
}

// The app's warnings and errors while it draws a film, as `track` words its own.
class Warnings final : public TimelineListener {
public:
    explicit Warnings(std::ostream& err) : _err(err) {}
    void OnEvent(const TimelineEvent& event) override {
        if (event.kind == "warning" || event.kind == "error" || event.kind == "exception")
            _err << event.kind << ": " << event.text << "\n";
    }

private:
    std::ostream& _err;
};

// What the camera sees with the content the app places on its pages, drawn frame by
// frame into a film: the app's camera view (no UI) at the frame's size, its camera
// backend tracking the source.
class Film {
public:
    // The app's data (its fragments downloaded) goes in a temporary folder, removed afterwards.
    Film(ContentPack& pack, const std::string& source, const CameraOptions& camera, const std::string& file,
         bool outlines, std::ostream& err)
        : _printed(nullptr), _timeline(_printed, TimelineStyle{TimelineFormat::Text, false, true}),
          _warnings(err) {
        // The listener is attached before the session exists, so warnings raised while the session
        // is being built are printed too.
        _timeline.AddListener(_warnings);
        AppOptions options;
        options.cameraSource = source;
        options.camera = camera;
        options.outputs.recordFile = file;
        options.outputs.outlines = outlines;
        _session = std::make_unique<AppSession>(pack, _timeline, options);
        const Platform::Vision::CameraTrackingBackend& backend = *_session->camera();
        // The backend already holds a frame at this point, before the scene starts. Its size
        // becomes the app's screen size, so the view is drawn at the resolution of the source.
        const cv::Mat& first = backend.lastFrame().image;
        _session->engine().screen().width = first.cols;
        _session->engine().screen().height = first.rows;
        // One app frame lasts as long as one source frame, so content moves at the right speed
        // however long tracking takes: 25 fps gives 0.04 s. A source that states no rate is
        // treated as 30 fps.
        _session->frameTime = static_cast<float>(1 / backend.source().FrameRate().value_or(30));
        // The camera's view alone: the tracking service and the content it places, no UI.
        const auto view = pack.SceneIndex(kCameraView);
        if (!view)
            throw ContentError((pack.root / "pack.yaml").string(), 0, "scenes",
                               std::string("lists no scene named ") + kCameraView + ", which --film draws");
        _session->Start(*view);
    }
    // Detaches the listener while both it and the timeline still exist; the members are destroyed
    // only after this body.
    ~Film() { _timeline.RemoveListener(_warnings); }

    // The backend belongs to the session, so the reference must not outlive this Film.
    const Platform::Vision::CameraTrackingBackend& camera() const { return *_session->camera(); }
    // Advances the whole app by one frame, its camera backend included, so the caller must not
    // poll the backend as well.
    void NextFrame() { _session->RunFrame(); }
    // Throws MediaException when the film could not be written.
    void Finish() { _session->outputs().Finish(); }

private:
    // A stream without a buffer discards what is written to it, which silences the timeline while
    // its listeners still receive events.
    std::ostream _printed; // the timeline is not printed: `track` prints what the tracker found
    Timeline _timeline;
    Warnings _warnings;
    // Declared last and so destroyed first: the session works with the timeline, which in turn
    // writes to the stream above it. Keep this order of members.
    std::unique_ptr<AppSession> _session;
};

// Define binds the fields below to the options, parsing fills them, and Execute then reads them;
// the fields must therefore keep their place between the two calls.
class Track final : public Command {
public:
    std::vector<std::string> path() const override { return {"track"}; }
    std::string summary() const override {
        return "recognise the pack's pages in a video, image folder, stream or camera";
    }

    void Define(CLI::App& app) override {
        app.description("Recognises the content pack's printed pictures in camera frames and follows\n"
                        "them. SOURCE is a video file, a folder of numbered images (frame-1.png, ...),\n"
                        "a network stream (rtsp://, http://) or a camera: camera:N or /dev/videoN.\n"
                        "Prints one line per frame with each picture found (state, outline corners in\n"
                        "frame pixels, position in metres, rotation, inlier count), then a summary:\n"
                        "frames, detections, recognitions, mean and 95th-percentile milliseconds per\n"
                        "frame, and each picture's share of the frames. A frame image that cannot be\n"
                        "read is skipped with a warning and counted. On a terminal, standard error\n"
                        "shows the progress through a video or folder on one updating line.");
        app.add_option("SOURCE", _source, "video file, image folder, stream or camera")
            ->required()
            ->type_name("");
        app.add_option("--content", _content, "content pack folder (default: the bundled demo calendar)")
            ->type_name("DIR");
        CLI::Option* film = app.add_option("--film", _film,
                                           "draw what the camera sees, with the content the app places on\n"
                                           "each page, into an H.264 film at the frames' size")
                                ->type_name("OUT.mp4")
                                ->check(FileEnding(".mp4"));
        // Outlines exist only in the film, so CLI11 rejects --outline without --film.
        app.add_flag("--outline", _outline, "in the film, outline each page with its name and state")
            ->needs(film);
        AddCameraOptions(app, _camera);
        app.add_flag("--json", _json, "one JSON object per frame, then one with the summary");
        app.footer("Exit codes: 0 the source was tracked to its end; 1 the source, the content pack,\n"
                   "a reference image or the film cannot be read, drawn or written; 2 bad options;\n"
                   "130 and 143 stopped by SIGINT or SIGTERM (the film complete up to the last frame).");
    }

    int Execute(std::ostream& out, std::ostream& err) override;

private:
    std::string _source;
    std::optional<std::string> _content;
    std::optional<std::string> _film;
    bool _outline = false;
    CameraOptions _camera;
    bool _json = false;
};

int Track::Execute(std::ostream& out, std::ostream& err) {
    // Works on a copy, so the settings made for this run do not alter the parsed options.
    CameraOptions camera = _camera;
    // A live camera does not wait for the tracker, so neither may its frames wait for a
    // detection; files and folders are tracked in step, so their runs are reproducible.
    camera.tracker.detectInBackground = FrameSource::IsLive(_source);
    // Lives outside the try block so that a handler can still wipe the line before printing its
    // message. It also outlives the film and the backend, whose skipped-frame callback refers to
    // it.
    std::optional<Progress> progress;
    long skipped = 0;
    // One bad file in a folder loses that frame, not the run.
    camera.onSkippedFrame = [&](const std::string& why) {
        // Progress is still empty while the source is being opened, and stays so when no progress
        // is shown. Otherwise the line is cleared first, or the warning would be written over it.
        if (progress) err << "\r\033[K";
        err << "warning: " << why << ", skipped\n";
        ++skipped;
    };
    try {
        const auto pack = ContentPackLoader().Load(_content.value_or(DefaultContentFolder().string()));
        std::unique_ptr<Film> film;
        std::shared_ptr<CameraTrackingBackend> own;
        // Exactly one of `film` and `own` gets set. A film needs the full app to place and draw
        // content; plain tracking gets by with the pack's reference pictures and a backend, and
        // starts no session.
        if (_film) {
            film = std::make_unique<Film>(*pack, _source, camera, *_film, _outline, err);
        } else {
            const auto library = LoadReferencePictures(
                *pack, [&err](const std::string& warning) { err << "warning: " << warning << "\n"; });
            if (library->pictures().empty())
                throw VisionException("The content pack has no target images to track");
            own = std::make_shared<CameraTrackingBackend>(
                FrameSource::Open(_source, camera.source),
                [&](cv::Size frame) {
                    // The intrinsics depend on the frame's size, so the tracker is made by a
                    // callback that is given that size.
                    return std::make_shared<ImageTracker>(
                        library, camera.Intrinsics(frame.width, frame.height), camera.tracker);
                },
                [&](const UnreadableFrame& error) { camera.onSkippedFrame(error.what()); });
        }
        // From here on both modes are read through the same reference; only the step that advances
        // a frame differs.
        const CameraTrackingBackend& backend = film ? film->camera() : *own;
        // Progress needs a known frame count and a real terminal. Comparing the address with
        // std::cerr matters because `err` may be another stream, for which the state of the
        // process's standard error says nothing.
        if (backend.source().FrameCount() && &err == &std::cerr && ::isatty(STDERR_FILENO))
            progress.emplace(err, backend.source().FrameCount());
        // Names currently known to the tracker: a name enters when its picture first appears and
        // leaves when the picture is removed.
        std::set<std::string> shown;
        std::map<std::string, long> framesInView;
        std::vector<double> costs;
        long detections = 0, recognitions = 0;
        const InterruptSignals signals;
        // The signal is looked at between frames, so a frame that has begun is finished, printed
        // and counted before the run stops.
        while (InterruptSignals::received() == 0) {
            if (film)
                film->NextFrame();
            else
                own->Poll();
            // Checked after the step and before the counting, so a step that leaves the backend
            // stopped adds no frame to the statistics.
            if (!backend.running()) break;
            const ImageTracker& tracker = backend.tracker();
            costs.push_back(backend.trackingMilliseconds());
            detections += tracker.lastFrameDetected();
            // Removals come before the current pictures, so one that is removed and later found
            // again counts as a new recognition. Seen, removed and seen once more gives 2
            // recognitions; staying tracked while briefly out of view adds none.
            for (const std::string& name : tracker.removed()) shown.erase(name);
            for (const TrackedPicture& picture : tracker.pictures()) {
                if (shown.insert(picture.name).second) ++recognitions;
                // Adds 1 in view and 0 otherwise. The entry is created either way, so a picture
                // that is tracked but out of view is still listed in the summary.
                framesInView[picture.name] += picture.inView;
            }
            if (_json)
                PrintJsonFrame(out, backend.lastFrame(), costs.back(), tracker.pictures());
            else
                PrintTextFrame(out, backend.lastFrame(), tracker);
            // Skipped images count as done: in a folder of 100 with 3 unreadable, 97 tracked plus
            // 3 skipped reaches 100.
            if (progress) progress->Update(long(costs.size()) + skipped);
        }
        // The line has to go before the summary or the stop message is printed.
        progress.reset();
        if (film) film->Finish(); // complete up to the last frame tracked, stopped or not
        // Asked again after the film is finished, so a signal that arrives during that step also
        // decides the exit code. An interrupted run prints no summary.
        if (const int signal = InterruptSignals::received()) {
            err << "zelvane track: " << InterruptSignals::Name(signal) << ": stopped after frame "
                << costs.size() + skipped << (_film ? ", " + *_film + " complete up to it" : "") << "\n";
            return InterruptSignals::ExitCode(signal);
        }

        std::vector<double> sorted = costs;
        std::sort(sorted.begin(), sorted.end());
        const double mean =
            costs.empty() ? 0 : std::accumulate(costs.begin(), costs.end(), 0.0) / costs.size();
        // The index is rounded down: 40 frames give 40 * 95 / 100 = 38, the 39th smallest time,
        // and a single frame gives index 0. With no frames the result is 0, as for the mean.
        const double p95 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
        // The JSON summary names skipped frames only if there were some, and leaves out the share
        // per picture that the text form lists.
        if (_json) {
            out << "{\"summary\":{\"frames\":" << costs.size() << ",\"detections\":" << detections
                << ",\"recognitions\":" << recognitions << ",\"mean_ms\":" << Fixed(mean, 3)
                << ",\"p95_ms\":" << Fixed(p95, 3)
                << (skipped ? ",\"skipped\":" + std::to_string(skipped) : "") << "}}\n";
            return 0;
        }
        out << "frames " << costs.size() << ", detections " << detections << ", recognitions " << recognitions
            << ", mean " << Fixed(mean, 2) << " ms, 95th percentile " << Fixed(p95, 2) << " ms per frame";
        if (skipped) out << ", " << skipped << " unreadable frame" << (skipped == 1 ? "" : "s") << " skipped";
        out << "\n";
        // The map keeps the names in alphabetical order. A picture in view in 45 of 60 frames is
        // shown as 75.0%; skipped frames are not part of the 60.
        for (const auto& [name, frames] : framesInView)
            out << "  " << name << " in view in "
                << Fixed(100.0 * frames / std::max<std::size_t>(1, costs.size()), 1) << "% of frames\n";
        return 0;
    } catch (const Platform::Exception& error) { // the source, a reference image, the film
        progress.reset();
        err << "zelvane track: " << error.what() << "\n";
    } catch (const ContentError& error) {
        err << "zelvane track: " << error.what() << "\n";
    } catch (const cv::Exception& error) {
        progress.reset();
        err << "zelvane track: " << error.what() << "\n";
    } catch (const std::filesystem::filesystem_error& error) {
        progress.reset();
        err << "zelvane track: " << error.what() << "\n";
    }
    // Reached only from the handlers above; a completed or interrupted run has already returned
    // its own code.
    return 1;
}

} // namespace

std::unique_ptr<Command> MakeTrackCommand() { return std::make_unique<Track>(); }

// Goes through the general command line with the command's path put in front, so parsing and error
// handling are not repeated here.
int TrackCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"track"}, arguments, out, err);
}

// The returned pointers belong to `app` and let the caller adjust single options, such as
// requiring another one. The defaults shown in the help are captured from `options` during this
// call, so its values must be set beforehand, and it must outlive the parsing.
std::vector<CLI::Option*> AddCameraOptions(CLI::App& app, CameraOptions& options) {
    return {
        app.add_option("--intrinsics", options.intrinsicsFile,
                       "camera intrinsics (fx, fy, cx, cy lines, or hfov alone)")
            ->type_name("FILE"),
        app.add_option("--fov", options.fieldOfView, "horizontal field of view when no file is given")
            ->type_name("DEG")
            ->check(PositiveNumber())
            ->capture_default_str(),
        app.add_option("--fps", options.source.folderFrameRate, "frame rate of an image folder")
            ->type_name("N")
            ->check(PositiveNumber())
            ->capture_default_str(),
        app.add_option("--rotate", options.source.rotation,
                       "degrees clockwise the camera's frames are turned to stand upright\n"
                       "(a sensor mounted sideways: 90 or 270)")
            ->type_name("DEG")
            ->check(QuarterTurn())
            ->capture_default_str(),
        app.add_option("--remove-after", options.tracker.removeAfterSeconds,
                       "seconds out of view before a picture is removed")
            ->type_name("S")
            ->check(PositiveNumber())
            ->capture_default_str(),
    };
}

} // namespace Zelvane::App
