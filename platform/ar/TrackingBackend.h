#pragma once
// Where the tracking service's observations come from: a scripted timeline, or a
// camera pipeline. A backend only reports what it saw; the service keeps the objects.

#include <optional>
#include <string>
#include <vector>

#include "platform/ar/TrackingState.h"
#include "platform/core/Math.h"

namespace Zelvane::Platform::AR {

struct TrackingObservation {
    enum class Kind { Added, Updated, Removed };
    Kind kind = Kind::Updated;
    std::optional<std::string> name;
    TrackingState state = TrackingState::Tracking;
    std::optional<Vector3> position;    // absent: keep the last pose
    std::optional<Quaternion> rotation; // absent: keep the last rotation
};

class TrackingBackend {
public:
    virtual ~TrackingBackend() = default;
    // Observations since the last call, in order; empty when nothing changed.
    virtual std::vector<TrackingObservation> Poll() = 0;
};

} // namespace Zelvane::Platform::AR
