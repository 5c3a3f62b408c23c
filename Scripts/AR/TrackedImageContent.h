#pragma once
// Turns the tracking service's reports into one placed content instance per
// recognised picture: places it at the picture, keeps it following the picture's
// position with its rotation held, removes it when the picture is lost, and
// announces each newly placed picture.

#include <optional>
#include <string>

#include "Scripts/AR/TrackedImageContentMap.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace Zelvane::Calendar::AR {

// Placed content: its root object and the root's pose at that moment.
struct ContentPlacement {
    const Platform::SceneObject& root;
    Platform::Vector3 position;
    Platform::Quaternion rotation;
    Platform::FrameStamp when;
};

class TrackedImageContent : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    Platform::Ref<Platform::AR::TrackedImageManager> trackedImageManager;
    TrackedImageContentMap* contentMap = nullptr;
    float positionSmoothSpeed = 10;

    Platform::Event<const Data::Picture&> OnImageFound;
    // Content placed at a picture; come to rest after following it (moved by more
    // than a millimetre since it was last reported); removed (its root about to go).
    Platform::Event<const ContentPlacement&> OnContentPlaced;
    Platform::Event<const ContentPlacement&> OnContentSettled;
    Platform::Event<const ContentPlacement&> OnContentRemoved;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Judges the root's movement once the frame has moved it.
    void LateUpdate() override;

private:
    void OnTrackedImagesChanged(const Platform::AR::TrackedImagesChangedEventArgs& eventArgs);
    static bool IsImageTracked(const std::string& imageName,
                               const Platform::AR::TrackedImagesChangedEventArgs& eventArgs);
    void UpdateContent(Platform::AR::TrackedImage& trackedImage);
    void ClearCurrent();
    ContentPlacement PlacementNow() const;

    std::optional<std::string> _currentImageName;
    Platform::Ref<Platform::SceneObject> _currentContent;
    Platform::Ref<Platform::SceneObject> _contentRoot; // the root's transform is its object's
    Platform::Quaternion _fixedRotation;
    Platform::Ref<Platform::AR::TrackedImage> _trackedImage;
    std::optional<Platform::SubscriptionId> _subscription;
    Platform::Vector3 _lastPosition;     // at the end of the last frame
    Platform::Vector3 _reportedPosition; // where it was placed or last settled
    bool _following = false;             // moved since it was last reported
};

} // namespace Zelvane::Calendar::AR
