#include "platform/vision/CameraTrackingBackend.h"

#include <cmath>

#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

bool Moved(const TrackedPicture& a, const TrackedPicture& b) {
    const Vector3 d = a.position - b.position;
    const float r = std::abs(a.rotation.x - b.rotation.x) + std::abs(a.rotation.y - b.rotation.y) +
                    std::abs(a.rotation.z - b.rotation.z) + std::abs(a.rotation.w - b.rotation.w);
    return d.Magnitude() > CameraTrackingBackend::kPositionEpsilon ||
           r > CameraTrackingBackend::kRotationEpsilon;
}

} // namespace

CameraTrackingBackend::CameraTrackingBackend(std::unique_ptr<FrameSource> source,
                                             const TrackerFactory& makeTracker)
    : _source(std::move(source)) {
    if (!_source->Read(_frame)) throw VisionException("The " + _source->Describe() + " has no frames");
    _firstFrameRead = true;
    _tracker = makeTracker(_frame.image.size());
}

std::vector<AR::TrackingObservation> CameraTrackingBackend::Poll() {
    std::vector<AR::TrackingObservation> observations;
    if (!_running) return observations;
    if (_firstFrameRead) {
        _firstFrameRead = false;
    } else {
        const long previous = _frame.index;
        bool more = false;
        try {
            more = _source->Read(_frame);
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
        if (_frame.index == previous) return observations;
    }
    _tracker->Process(_frame.image, _frame.timestamp);

    using Kind = AR::TrackingObservation::Kind;
    for (const std::string& name : _tracker->removed()) {
        if (_reported.erase(name))
            observations.push_back({Kind::Removed, name, AR::TrackingState::None, {}, {}});
    }
    for (const TrackedPicture& picture : _tracker->pictures()) {
        auto reported = _reported.find(picture.name);
        const bool added = reported == _reported.end();
        if (!added && reported->second.state == picture.state && !Moved(reported->second, picture)) continue;
        observations.push_back({added ? Kind::Added : Kind::Updated, picture.name, picture.state,
                                picture.position, picture.rotation});
        _reported[picture.name] = picture;
    }
    return observations;
}

} // namespace Zelvane::Platform::Vision
