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
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <unistd.h>

#include "app/InterruptSignals.h"
#include "app/cli/CommandLine.h"
#include "app/cli/OptionChecks.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/timeline/Timeline.h"
#include "platform/vision/FrameSource.h"
#include "platform/vision/ImageTracker.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

namespace {

using namespace Platform::Vision;

class Overlay {
public:
    explicit Overlay(std::filesystem::path out) : _out(std::move(out)) {
        const std::string extension = _out.extension().string();
        _video = extension == ".avi" || extension == ".mp4";
        std::error_code error;
        if (_video) {
            // Said here in one line: the video writer's own attempts say it in many.
            const std::filesystem::path folder = _out.parent_path().empty() ? "." : _out.parent_path();
            if (!std::filesystem::is_directory(folder, error))
                throw VisionException("Cannot write overlay video '" + _out.string() + "': no folder '" +
                                      folder.string() + "'");
            if (::access(folder.c_str(), W_OK) != 0)
                throw VisionException("Cannot write overlay video '" + _out.string() + "': folder '" +
                                      folder.string() + "' is not writable");
            return;
        }
        if (std::filesystem::exists(_out, error) && !std::filesystem::is_directory(_out, error))
            throw VisionException("Cannot write overlay images into '" + _out.string() +
                                  "': it is a file, not a folder (a video needs .avi or .mp4)");
        std::filesystem::create_directories(_out, error);
        if (error)
            throw VisionException("Cannot make overlay folder '" + _out.string() + "': " + error.message());
    }
    void Write(const Frame& frame, const std::vector<TrackedPicture>& pictures, double fps) {
        cv::Mat canvas;
        if (frame.image.channels() == 1)
            cv::cvtColor(frame.image, canvas, cv::COLOR_GRAY2BGR);
        else
            canvas = frame.image.clone();
        for (const TrackedPicture& picture : pictures) {
            if (!picture.inView) continue;
            const cv::Scalar colour = picture.state == Platform::AR::TrackingState::Tracking
                                          ? cv::Scalar(60, 220, 60)
                                          : cv::Scalar(0, 200, 255);
            std::vector<cv::Point> outline;
            for (const cv::Point2f& corner : picture.corners) outline.emplace_back(cv::Point(corner));
            cv::polylines(canvas, outline, true, colour, 2, cv::LINE_AA);
            cv::putText(canvas, picture.name, outline[0] + cv::Point(4, 18), cv::FONT_HERSHEY_SIMPLEX, 0.5,
                        colour, 1, cv::LINE_AA);
        }
        if (!_video) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%05ld.png", frame.index);
            if (!cv::imwrite((_out / name).string(), canvas))
                throw VisionException("Cannot write overlay image '" + (_out / name).string() + "'");
            return;
        }
        if (!_writer.isOpened()) {
            const int codec = _out.extension() == ".avi" ? cv::VideoWriter::fourcc('M', 'J', 'P', 'G')
                                                         : cv::VideoWriter::fourcc('m', 'p', '4', 'v');
            if (!_writer.open(_out.string(), codec, fps, canvas.size()))
                throw VisionException("Cannot write overlay video '" + _out.string() + "'");
        }
        _writer.write(canvas);
    }

private:
    std::filesystem::path _out;
    bool _video = false;
    cv::VideoWriter _writer;
};

// Frames done, frames per second and the time left, on one line rewritten in place.
class Progress {
public:
    Progress(std::ostream& err, std::optional<long> total) : _err(err), _total(total) {}
    ~Progress() {
        if (_shown) _err << "\r\033[K" << std::flush;
    }
    void Update(long done) {
        const auto now = std::chrono::steady_clock::now();
        if (_shown && now - _last < std::chrono::milliseconds(200)) return;
        const double seconds = std::chrono::duration<double>(now - _start).count();
        const double fps = seconds > 0 ? done / seconds : 0;
        char line[128];
        if (_total && fps > 0) {
            const long left = std::lround(std::max(0L, *_total - done) / fps);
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

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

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

class Track final : public Command {
public:
    std::vector<std::string> path() const override { return {"track"}; }
    std::string summary() const override {
        return "recognise the pack's pages in a video, image folder or camera";
    }

    void Define(CLI::App& app) override {
        app.description("Recognises the content pack's printed pictures in camera frames and follows\n"
                        "them. SOURCE is a video file, a folder of numbered images (frame-1.png, ...)\n"
                        "or a camera: camera:N or /dev/videoN. Prints one line per frame with each\n"
                        "picture found (state, outline corners in frame pixels, position in metres,\n"
                        "rotation, inlier count), then a summary: frames, detections, recognitions,\n"
                        "mean and 95th-percentile milliseconds per frame, and each picture's share of\n"
                        "the frames. A frame image that cannot be read is skipped with a warning and\n"
                        "counted. On a terminal, standard error shows the progress through a video or\n"
                        "folder on one updating line.");
        app.add_option("SOURCE", _source, "video file, image folder or camera")->required()->type_name("");
        app.add_option("--content", _content, "content pack folder (default: the bundled demo calendar)")
            ->type_name("DIR");
        app.add_option("--overlay", _overlay,
                       "write the frames with each picture's outline drawn: a video\n"
                       "when OUT ends in .avi or .mp4, otherwise a folder of PNGs")
            ->type_name("OUT");
        AddCameraOptions(app, _camera);
        app.add_flag("--json", _json, "one JSON object per frame, then one with the summary");
        app.footer("Exit codes: 0 the source was tracked to its end; 1 the source, the content pack\n"
                   "or a reference image cannot be read; 2 bad options; 130 and 143 stopped by\n"
                   "SIGINT or SIGTERM (the overlay complete up to the last frame tracked).");
    }

    int Execute(std::ostream& out, std::ostream& err) override;

private:
    std::string _source;
    std::optional<std::string> _content;
    std::optional<std::string> _overlay;
    CameraOptions _camera;
    bool _json = false;
};

int Track::Execute(std::ostream& out, std::ostream& err) {
    // OpenCV's own log lines are no part of what this command says: its faults come back as errors.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    CameraOptions camera = _camera;
    // A live camera does not wait for the tracker, so neither may its frames wait for a
    // detection; files and folders are tracked in step, so their runs are reproducible.
    camera.tracker.detectInBackground = FrameSource::IsCamera(_source);
    try {
        const auto pack = ContentPackLoader().Load(_content.value_or(DefaultContentFolder().string()));
        const auto library = LoadReferencePictures(
            *pack, [&err](const std::string& warning) { err << "warning: " << warning << "\n"; });
        if (library->pictures().empty())
            throw VisionException("The content pack has no target images to track");

        auto source = FrameSource::Open(_source, camera.folderFrameRate);
        std::optional<Overlay> overlay;
        if (_overlay) overlay.emplace(*_overlay);
        std::optional<Progress> progress;
        if (source->FrameCount() && &err == &std::cerr && ::isatty(STDERR_FILENO))
            progress.emplace(err, source->FrameCount());
        std::unique_ptr<ImageTracker> tracker;
        std::set<std::string> shown;
        std::map<std::string, long> framesInView;
        std::vector<double> costs;
        long detections = 0, recognitions = 0, skipped = 0;
        const InterruptSignals signals;
        Frame frame;
        while (InterruptSignals::received() == 0) {
            try {
                if (!source->Read(frame)) break;
            } catch (const UnreadableFrame& error) {
                // One bad file in a folder loses that frame, not the run.
                if (progress) err << "\r\033[K";
                err << "warning: " << error.what() << ", skipped\n";
                ++skipped;
                continue;
            }
            if (!tracker)
                tracker = std::make_unique<ImageTracker>(
                    library, camera.Intrinsics(frame.image.cols, frame.image.rows), camera.tracker);
            const auto start = std::chrono::steady_clock::now();
            tracker->Process(frame.image, frame.timestamp);
            costs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            detections += tracker->lastFrameDetected();
            for (const std::string& name : tracker->removed()) shown.erase(name);
            for (const TrackedPicture& picture : tracker->pictures()) {
                if (shown.insert(picture.name).second) ++recognitions;
                framesInView[picture.name] += picture.inView;
            }
            if (_json)
                PrintJsonFrame(out, frame, costs.back(), tracker->pictures());
            else
                PrintTextFrame(out, frame, *tracker);
            if (overlay) overlay->Write(frame, tracker->pictures(), camera.folderFrameRate);
            if (progress) progress->Update(long(costs.size()) + skipped);
        }
        progress.reset();
        overlay.reset(); // its film complete up to the last frame tracked
        if (const int signal = InterruptSignals::received()) {
            err << "zelvane track: " << InterruptSignals::Name(signal) << ": stopped after frame "
                << costs.size() + skipped << (_overlay ? ", " + *_overlay + " complete up to it" : "")
                << "\n";
            return InterruptSignals::ExitCode(signal);
        }

        std::vector<double> sorted = costs;
        std::sort(sorted.begin(), sorted.end());
        const double mean =
            costs.empty() ? 0 : std::accumulate(costs.begin(), costs.end(), 0.0) / costs.size();
        const double p95 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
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
        for (const auto& [name, frames] : framesInView)
            out << "  " << name << " in view in "
                << Fixed(100.0 * frames / std::max<std::size_t>(1, costs.size()), 1) << "% of frames\n";
        return 0;
    } catch (const VisionException& error) {
        err << "zelvane track: " << error.what() << "\n";
    } catch (const ContentError& error) {
        err << "zelvane track: " << error.what() << "\n";
    } catch (const cv::Exception& error) {
        err << "zelvane track: " << error.what() << "\n";
    } catch (const std::filesystem::filesystem_error& error) {
        err << "zelvane track: " << error.what() << "\n";
    }
    return 1;
}

} // namespace

std::unique_ptr<Command> MakeTrackCommand() { return std::make_unique<Track>(); }

int TrackCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"track"}, arguments, out, err);
}

std::vector<CLI::Option*> AddCameraOptions(CLI::App& app, CameraOptions& options) {
    return {
        app.add_option("--intrinsics", options.intrinsicsFile,
                       "camera intrinsics (fx, fy, cx, cy lines, or hfov alone)")
            ->type_name("FILE"),
        app.add_option("--fov", options.fieldOfView, "horizontal field of view when no file is given")
            ->type_name("DEG")
            ->check(PositiveNumber())
            ->capture_default_str(),
        app.add_option("--fps", options.folderFrameRate, "frame rate of an image folder")
            ->type_name("N")
            ->check(PositiveNumber())
            ->capture_default_str(),
        app.add_option("--remove-after", options.tracker.removeAfterSeconds,
                       "seconds out of view before a picture is removed")
            ->type_name("S")
            ->check(PositiveNumber())
            ->capture_default_str(),
    };
}

} // namespace Zelvane::App
