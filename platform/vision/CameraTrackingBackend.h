#pragma once
// The tracking service's camera backend: each Poll() takes the next frame of its
// source, runs the tracker and reports what changed since the previous frame:
// pictures that appeared (Added), moved or changed state (Updated), or stayed out
// of view too long (Removed). Nothing is reported for a frame in which nothing changed.
// Poses are in the world the camera moves in (CameraWorld), so a page held still
// in it is reported where it was found, however the camera turns.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ar/TrackingBackend.h"
#include "platform/vision/CameraWorld.h"
#include "platform/vision/FrameSource.h"
#include "platform/vision/ImageTracker.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

class CameraTrackingBackend : public AR::TrackingBackend {
public:
    // Poses closer than this to the last reported one are not worth an update.
    static constexpr float kPositionEpsilon = 0.001f; // metres
    static constexpr float kRotationEpsilon = 0.001f; // quaternion component

    // The tracker's intrinsics depend on the frame size, known once a frame is read.
    using TrackerFactory = std::function<std::shared_ptr<ImageTracker>(cv::Size frame)>;

    // Hears of each frame of the source that could not be read and was passed over.
    using SkippedFrame = std::function<void(const UnreadableFrame& error)>;

    CameraTrackingBackend(std::unique_ptr<FrameSource> source, std::shared_ptr<ImageTracker> tracker)
        : _source(std::move(source)), _tracker(std::move(tracker)) {}
    // Reads the first frame at once, so a source without frames or a tracker that
    // cannot be made fails here, before the app runs. Without `skipped`, a frame that
    // cannot be read stops the source as a failure.
    CameraTrackingBackend(std::unique_ptr<FrameSource> source, const TrackerFactory& makeTracker,
                          SkippedFrame skipped = {});

    std::vector<AR::TrackingObservation> Poll() override;
    std::optional<AR::Pose> CameraPose() const override { return _world.camera(); }

    // False once the source has no more frames or has failed.
    bool running() const { return _running; }
    // Why the source stopped early, if it failed.
    const std::optional<std::string>& failure() const { return _failure; }
    const Frame& lastFrame() const { return _frame; }
    const FrameSource& source() const { return *_source; }
    const ImageTracker& tracker() const { return *_tracker; }
    // How long the tracker took over the last frame.
    double trackingMilliseconds() const { return _trackingMilliseconds; }

private:
    bool ReadFrame();

    std::unique_ptr<FrameSource> _source;
    SkippedFrame _skipped;
    double _trackingMilliseconds = 0;
    std::shared_ptr<ImageTracker> _tracker;
    Frame _frame;
    std::optional<long> _trackedIndex; // of the frame the tracker saw last
    bool _firstFrameRead = false;      // _frame holds the first frame, not processed yet
    bool _running = true;
    std::optional<std::string> _failure;
    struct Reported {
        AR::TrackingState state;
        AR::Pose pose; // in the world
    };
    CameraWorld _world;
    std::map<std::string, Reported> _reported;
};

} // namespace Zelvane::Platform::Vision
