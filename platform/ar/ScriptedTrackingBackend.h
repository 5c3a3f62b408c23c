#pragma once
// A backend fed by hand (scenarios, tests): what is queued before a frame is
// reported as one event during that frame.

#include <utility>

#include "platform/ar/TrackingBackend.h"

namespace Zelvane::Platform::AR {

class ScriptedTrackingBackend : public TrackingBackend {
public:
    void Queue(TrackingObservation observation) { _pending.push_back(std::move(observation)); }
    std::vector<TrackingObservation> Poll() override { return std::exchange(_pending, {}); }

private:
    std::vector<TrackingObservation> _pending;
};

} // namespace Zelvane::Platform::AR
