#pragma once
// Where the tracking service's observations come from: a scripted timeline, or a
// camera pipeline. A backend only reports what it saw; the service keeps the objects.

#include <optional>
#include <string>
#include <vector>

#include "platform/ar/ImagePose.h"
#include "platform/ar/TrackingState.h"
#include "platform/core/Math.h"

namespace Zelvane::Platform::AR {

struct TrackingObservation {
    enum class Kind { Added, Updated, Removed };
    Kind kind = Kind::Updated;
    std::optional<std::string> name;
    TrackingState state = TrackingState::Tracking;
    // The page's pose as ImagePose.h has it.
    std::optional<Vector3> position;    // absent: keep the last position
    std::optional<Quaternion> rotation; // absent: keep the last rotation
};

class TrackingBackend {
public:
    virtual ~TrackingBackend() = default;
    // Observations since the last call, in order; empty when nothing changed.
    virtual std::vector<TrackingObservation> Poll() = 0;
    // Where the camera looking at the pages is in the world, as of the last Poll, for a backend
    // that sees through one; absent for one told what is where (a scenario's, a live window's).
    virtual std::optional<Pose> CameraPose() const { return std::nullopt; }
};

} // namespace Zelvane::Platform::AR
