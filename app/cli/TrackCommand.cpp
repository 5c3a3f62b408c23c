#include "app/cli/TrackCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <numeric>
#include <set>

#include <CLI/CLI.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/OptionChecks.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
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
        if (!_video) std::filesystem::create_directories(_out);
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
                        "picture found (state, position in metres, rotation, inlier count), then a\n"
                        "summary: frames, detections, recognitions, mean and 95th-percentile\n"
                        "milliseconds per frame.");
        app.add_option("SOURCE", _source, "video file, image folder or camera")->required()->type_name("");
        app.add_option("--content", _content, "content pack folder (default: the bundled demo calendar)")
            ->type_name("DIR");
        app.add_option("--overlay", _overlay,
                       "write the frames with each picture's outline drawn: a video\n"
                       "when OUT ends in .avi or .mp4, otherwise a folder of PNGs")
            ->type_name("OUT");
        AddCameraOptions(app, _camera);
        app.add_option("--data-dir", _dataDir, "persistent data folder; reference features are cached in it")
            ->type_name("DIR");
        app.footer("Exit codes: 0 the source was tracked to its end; 1 the source, the content pack\n"
                   "or a reference image cannot be read; 2 bad options.");
    }

    int Execute(std::ostream& out, std::ostream& err) override;

private:
    std::string _source;
    std::optional<std::string> _content;
    std::optional<std::string> _overlay;
    std::optional<std::string> _dataDir;
    CameraOptions _camera;
};

int Track::Execute(std::ostream& out, std::ostream& err) {
    const CameraOptions& camera = _camera;
    try {
        const auto pack = ContentPackLoader().Load(_content.value_or(DefaultContentFolder().string()));
        std::optional<std::filesystem::path> cache;
        if (_dataDir) cache = std::filesystem::path(*_dataDir) / "vision-features";
        const auto library = LoadReferencePictures(
            *pack, cache, [&err](const std::string& warning) { err << "warning: " << warning << "\n"; });
        if (library->pictures().empty())
            throw VisionException("The content pack has no target images to track");

        auto source = FrameSource::Open(_source, camera.folderFrameRate);
        std::optional<Overlay> overlay;
        if (_overlay) overlay.emplace(*_overlay);
        std::unique_ptr<ImageTracker> tracker;
        std::set<std::string> shown;
        std::vector<double> costs;
        long detections = 0, recognitions = 0;
        Frame frame;
        out << std::fixed;
        while (source->Read(frame)) {
            if (!tracker)
                tracker = std::make_unique<ImageTracker>(
                    library, camera.Intrinsics(frame.image.cols, frame.image.rows), camera.tracker);
            const auto start = std::chrono::steady_clock::now();
            tracker->Process(frame.image, frame.timestamp);
            costs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            detections += tracker->lastFrameDetected();

            out << "frame " << frame.index << " " << std::setprecision(3) << frame.timestamp << "s"
                << (tracker->lastFrameDetected() ? " detect" : " follow") << ":";
            if (tracker->pictures().empty() && tracker->removed().empty()) out << " -";
            for (const std::string& name : tracker->removed()) {
                out << " " << name << " removed;";
                shown.erase(name);
            }
            for (const TrackedPicture& picture : tracker->pictures()) {
                if (shown.insert(picture.name).second) ++recognitions;
                const auto& p = picture.position;
                const auto& q = picture.rotation;
                out << " " << picture.name << " " << Platform::AR::ToString(picture.state)
                    << std::setprecision(3) << " position (" << p.x << ", " << p.y << ", " << p.z
                    << ") rotation (" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") inliers "
                    << picture.inliers << ";";
            }
            out << "\n";
            if (overlay) overlay->Write(frame, tracker->pictures(), camera.folderFrameRate);
        }

        std::vector<double> sorted = costs;
        std::sort(sorted.begin(), sorted.end());
        const double mean =
            costs.empty() ? 0 : std::accumulate(costs.begin(), costs.end(), 0.0) / costs.size();
        const double p95 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
        out << "frames " << costs.size() << ", detections " << detections << ", recognitions " << recognitions
            << ", mean " << std::setprecision(2) << mean << " ms, 95th percentile " << p95
            << " ms per frame\n";
        return 0;
    } catch (const VisionException& error) {
        err << "zelvane track: " << error.what() << "\n";
    } catch (const ContentError& error) {
        err << "zelvane track: " << error.what() << "\n";
    } catch (const cv::Exception& error) {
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
