/*
 * Turns a backend's observations into scene objects and change events. While the component is
 * enabled, a tracking-phase hook polls the backend, applies the observations in order to the
 * images kept by name, and raises one event for the whole batch. Objects are destroyed only after
 * that event, and the event's lists are refilled at the next report, so a listener that needs them
 * later must copy them.
 */
#include "platform/ar/TrackedImageManager.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Zelvane::Platform::AR {

TrackedImage* TrackedImageManager::Find(const std::string& referenceName) const {
    const auto found = _images.find(referenceName);
    return found != _images.end() ? found->second.get() : nullptr;
}

void TrackedImageManager::OnEnable() {
    // The hook captures this component, so OnDisable has to take it out again by the stored id.
    _trackingHook = engine().AddFrameHook(FramePhase::Tracking, [this] { Track(); });
}

void TrackedImageManager::OnDisable() { engine().RemoveFrameHook(_trackingHook); }

void TrackedImageManager::Track() {
    if (!_backend) return;
    const std::vector<TrackingObservation> observations = _backend->Poll();
    if (observations.empty()) return;

    TrackedImagesChangedEventArgs& args = _args;
    args.added.clear();
    args.updated.clear();
    args.removed.clear();
    for (const TrackingObservation& observation : observations) Apply(observation, args);
    // Observations about images the service does not keep change nothing.
    if (args.added.empty() && args.updated.empty() && args.removed.empty()) return;
    try {
        trackedImagesChanged.Raise(args);
    } catch (const std::exception& error) {
        // A failing listener must not keep removed images alive.
        engine().log().Exception(error, this);
    }

    // Removed images live through the event, then the service lets them go.
    _leaving.clear();
    for (TrackedImage* image : args.removed) {
        // A listener may already have destroyed the image; its map entry is then left to the sweep
        // at the end.
        if (!Platform::IsAlive(image)) continue;
        // Reading the name is sound because Apply only lists as removed an image it found by name.
        _images.erase(*image->referenceImage().name);
        _leaving.push_back(&image->gameObject());
    }
    scene().Destroy(_leaving);
    // An image without a name can never be reported again, so it is not kept.
    for (TrackedImage* image : args.added)
        if (Platform::IsAlive(image) && !image->referenceImage().name) scene().Destroy(image->gameObject());
    for (TrackedImage* image : args.updated)
        if (Platform::IsAlive(image) && !image->referenceImage().name) scene().Destroy(image->gameObject());
    std::erase_if(_images, [](const auto& kept) { return !kept.second; });
}

// The object's existence, not the reported kind, decides whether one is created: an Updated for an
// unknown name creates an object yet is listed as updated, and an Added for a kept name reuses its
// object. An unnamed observation never matches, so its removal does nothing.
TrackedImage* TrackedImageManager::Apply(const TrackingObservation& observation,
                                         TrackedImagesChangedEventArgs& args) {
    TrackedImage* image = observation.name ? Find(*observation.name) : nullptr;
    using Kind = TrackingObservation::Kind;
    if (observation.kind == Kind::Removed) {
        if (image) args.removed.push_back(image);
        return image;
    }
    if (!image) {
        const std::string objectName = "TrackedImage " + observation.name.value_or("(unnamed)");
        SceneObject& object = scene().CreateObject(objectName, &gameObject());
        image = &object.AddComponent<TrackedImage>();
        image->setReferenceImage({observation.name});
        // Overwrites an entry still standing under this name whose image is gone, which a plain
        // insert would keep.
        if (observation.name) _images.insert_or_assign(*observation.name, image);
    }
    image->setTrackingState(observation.state);
    Transform& pose = image->transform();
    pose.SetPositionAndRotation(observation.position.value_or(pose.position()),
                                observation.rotation.value_or(pose.rotation()));
    (observation.kind == Kind::Added ? args.added : args.updated).push_back(image);
    return image;
}

ComponentType TrackedImageManager::Describe() {
    // Its tracking service is the session's, handed over when the scene is built.
    return ComponentTable<TrackedImageManager>("TrackedImageManager",
                                               "the image-tracking service's events in the scene");
}

} // namespace Zelvane::Platform::AR
