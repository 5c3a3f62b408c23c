/*
 * Turns camera frames into tracking observations by comparing each picture with what was last
 * reported for it. Poll reads a frame, runs the tracker, updates the world poses and returns only
 * the differences. Once the source ends or fails, _running stays false and further polls return an
 * empty list.
 */
#include "platform/vision/CameraTrackingBackend.h"

#include <chrono>
#include <cmath>

#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// The rotation's component differences are summed, so small ones add up: four of 0.0004 make
// 0.0016, which counts as moved.
bool Moved(const AR::Pose& a, const AR::Pose& b) {
    const Vector3 d = a.position - b.position;
    const float r = std::abs(a.rotation.x - b.rotation.x) + std::abs(a.rotation.y - b.rotation.y) +
                    std::abs(a.rotation.z - b.rotation.z) + std::abs(a.rotation.w - b.rotation.w);
    return d.Magnitude() > CameraTrackingBackend::kPositionEpsilon ||
           r > CameraTrackingBackend::kRotationEpsilon;
}

} // namespace

CameraTrackingBackend::CameraTrackingBackend(std::unique_ptr<FrameSource> source,
                                             const TrackerFactory& makeTracker, SkippedFrame skipped)
    : _source(std::move(source)), _skipped(std::move(skipped)) {
    // Has to come before makeTracker, which is given this frame's size.
    if (!ReadFrame()) throw VisionException("The " + _source->Describe() + " has no frames");
    _firstFrameRead = true;
    _tracker = makeTracker(_frame.image.size());
}

bool CameraTrackingBackend::ReadFrame() {
    while (true) {
        try {
            return _source->Read(_frame);
        } catch (const UnreadableFrame& error) {
            // With nobody to tell, the error goes on to the caller; Poll then stops the run.
            if (!_skipped) throw;
            _skipped(error); // one bad frame of a folder loses that frame, not the run
        }
    }
}

std::vector<AR::TrackingObservation> CameraTrackingBackend::Poll() {
    std::vector<AR::TrackingObservation> observations;
    if (!_running) return observations;
    // The constructor has read this frame already; reading again here would lose it.
    if (_firstFrameRead) {
        _firstFrameRead = false;
    } else {
        bool more = false;
        try {
            more = ReadFrame();
        } catch (const std::exception& error) {
            // Reported once: a broken source stops rather than failing on every frame.
            _running = false;
            _failure = error.what();
            throw;
        }
        if (!more) {
            _running = false;
            return observations;
        }
        // A live camera handed the frame it handed last: nothing new to track yet.
        if (_frame.index == _trackedIndex) return observations;
    }
    const auto started = std::chrono::steady_clock::now();
    _tracker->Process(_frame.image, _frame.timestamp);
    _trackedIndex = _frame.index;
    _trackingMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Has to run before PoseOf is asked below, so that the poses are this frame's.
    _world.Update(_tracker->pictures(), _tracker->removed());

    using Kind = AR::TrackingObservation::Kind;
    for (const std::string& name : _tracker->removed()) {
        // A picture that was never reported as Added gets no Removed either.
        if (_reported.erase(name))
            observations.push_back({Kind::Removed, name, AR::TrackingState::None, {}, {}});
    }
    for (const TrackedPicture& picture : _tracker->pictures()) {
        const AR::Pose pose = _world.PoseOf(picture.name);
        auto reported = _reported.find(picture.name);
        const bool added = reported == _reported.end();
        if (!added && reported->second.state == picture.state && !Moved(reported->second.pose, pose))
            continue;
        observations.push_back(
            {added ? Kind::Added : Kind::Updated, picture.name, picture.state, pose.position, pose.rotation});
        // Stored only when reported, so slow drift is measured from the last report: at 0.0006 a
        // frame, the second frame reaches 0.0012 and is sent.
        _reported[picture.name] = {picture.state, pose};
    }
    return observations;
}

} // namespace Zelvane::Platform::Vision
