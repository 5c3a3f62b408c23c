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

namespace Zelvane::Calendar::AR {

class TrackedImageContent : public Platform::Component {
public:
    Platform::Ref<Platform::AR::TrackedImageManager> trackedImageManager;
    TrackedImageContentMap* contentMap = nullptr;
    float positionSmoothSpeed = 10;

    Platform::Event<const Data::Picture&> OnImageFound;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnTrackedImagesChanged(const Platform::AR::TrackedImagesChangedEventArgs& eventArgs);
    static bool IsImageTracked(const std::string& imageName,
                               const Platform::AR::TrackedImagesChangedEventArgs& eventArgs);
    void UpdateContent(Platform::AR::TrackedImage& trackedImage);
    void ClearCurrent();

    std::optional<std::string> _currentImageName;
    Platform::Ref<Platform::SceneObject> _currentContent;
    Platform::Ref<Platform::SceneObject> _contentRoot; // the root's transform is its object's
    Platform::Quaternion _fixedRotation;
    Platform::Ref<Platform::AR::TrackedImage> _trackedImage;
    std::optional<Platform::SubscriptionId> _subscription;
};

} // namespace Zelvane::Calendar::AR
