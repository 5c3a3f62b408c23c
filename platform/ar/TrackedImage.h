#pragma once
// A recognised picture as the tracking service keeps it: a component on a scene
// object placed at the picture's pose (as ImagePose.h has it), with its reference
// image and state.

#include "platform/ar/TrackingState.h"
#include "platform/core/Component.h"

namespace Zelvane::Platform::AR {

class TrackedImage : public Component {
public:
    const ReferenceImage& referenceImage() const { return _referenceImage; }
    TrackingState trackingState() const { return _trackingState; }

    void setReferenceImage(ReferenceImage image) { _referenceImage = std::move(image); }
    void setTrackingState(TrackingState state) { _trackingState = state; }

private:
    ReferenceImage _referenceImage;
    TrackingState _trackingState = TrackingState::None;
};

} // namespace Zelvane::Platform::AR
