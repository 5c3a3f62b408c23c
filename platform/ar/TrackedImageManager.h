#pragma once
// The image-tracking service: keeps one scene object per tracked picture and
// raises trackedImagesChanged once in each frame in which something changed.
// It reads its backend in the engine's tracking phase, before any Start or
// Update of the frame, while it is enabled and its object is active.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/ar/TrackedImagesChangedEventArgs.h"
#include "platform/ar/TrackingBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FramePhase.h"
#include "platform/core/Ref.h"

namespace Zelvane::Platform::AR {

class TrackedImageManager : public Component {
public:
    static ComponentType Describe();
    Event<const TrackedImagesChangedEventArgs&> trackedImagesChanged;

    void setBackend(std::shared_ptr<TrackingBackend> backend) { _backend = std::move(backend); }
    const std::shared_ptr<TrackingBackend>& backend() const { return _backend; }

    // The tracked image of that reference name, or null when none is kept.
    TrackedImage* Find(const std::string& referenceName) const;
    // Where the backend's camera is in the world, when it looks through one (ImagePose.h).
    std::optional<Pose> cameraPose() const { return _backend ? _backend->CameraPose() : std::nullopt; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Track();
    TrackedImage* Apply(const TrackingObservation& observation, TrackedImagesChangedEventArgs& args);

    std::shared_ptr<TrackingBackend> _backend;
    // By reference name, so an event of many images costs one look-up each.
    std::unordered_map<std::string, Ref<TrackedImage>> _images;
    // Reused by every event, so tracking a picture allocates nothing per frame.
    TrackedImagesChangedEventArgs _args;
    std::vector<SceneObject*> _leaving; // the objects of the images an event removed
    FrameHookId _trackingHook = 0;
};

} // namespace Zelvane::Platform::AR
