/*
 * Keeps at most one recognised picture's content in the scene, as a root object at the picture's
 * pose with the template instance under it. Tracking events decide what is placed or cleared,
 * Update eases the root towards the picture, and LateUpdate measures that movement to announce
 * when it comes to rest. These steps share the tracked image, root, content and name, which
 * ClearCurrent resets together.
 */
#include "Scripts/AR/TrackedImageContent.h"

#include "Scripts/CalendarFields.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Calendar::AR {

using Platform::AR::TrackedImage;
using Platform::AR::TrackedImagesChangedEventArgs;
using Platform::AR::TrackingState;

namespace {
// Closer than this counts as the same place: a millimetre.
constexpr float kSettled = 0.001f;
// A frame's step shorter than this counts as standing still.
constexpr float kStill = kSettled * 0.1f;
} // namespace

void TrackedImageContent::OnEnable() {
    if (!trackedImageManager) return;
    _subscription = trackedImageManager->trackedImagesChanged.Subscribe(
        [this](const TrackedImagesChangedEventArgs& eventArgs) { OnTrackedImagesChanged(eventArgs); });
}

void TrackedImageContent::OnDisable() {
    if (trackedImageManager && _subscription)
        trackedImageManager->trackedImagesChanged.Unsubscribe(*_subscription);
    // Dropped even when the manager is gone, so no old id outlives the disable.
    _subscription.reset();
}

void TrackedImageContent::OnTrackedImagesChanged(const TrackedImagesChangedEventArgs& eventArgs) {
    // Runs before any placing, so a picture lost in this event makes room for another from the
    // same event. A current picture absent from the updated list counts as lost too.
    if (_currentImageName && !IsImageTracked(*_currentImageName, eventArgs)) ClearCurrent();

    // Every added image is placed in turn; the last one keeps the scene.
    for (TrackedImage* image : eventArgs.added) UpdateContent(*image);

    // Updated images are considered only while nothing is placed, so a picture already showing is
    // not pushed out by another that is merely still tracked.
    if (_currentContent) return;

    for (TrackedImage* image : eventArgs.updated) {
        if (image->trackingState() != TrackingState::Tracking) continue;
        UpdateContent(*image);
        if (_currentContent) return;
    }
}

bool TrackedImageContent::IsImageTracked(const std::string& imageName,
                                         const TrackedImagesChangedEventArgs& eventArgs) {
    for (const TrackedImage* image : eventArgs.updated)
        if (image->referenceImage().name == imageName)
            return image->trackingState() == TrackingState::Tracking;
    return false;
}

// Gives the scene to this image if it may have it. An unnamed image is ignored, an image not fully
// tracked clears only its own content, and the image already placed is left as it is. Any other
// tracked image replaces what is there, and the old content goes even when the new image turns out
// to have no template.
void TrackedImageContent::UpdateContent(TrackedImage& trackedImage) {
    const std::optional<std::string>& name = trackedImage.referenceImage().name;
    if (!name || name->empty()) return;

    if (trackedImage.trackingState() != TrackingState::Tracking) {
        if (name == _currentImageName) ClearCurrent();
        return;
    }
    if (name == _currentImageName && _currentContent) return;

    ClearCurrent();
    if (!contentMap) return;

    Platform::TemplateRef contentTemplate;
    if (!contentMap->TryGetContentTemplate(trackedImage.referenceImage(), contentTemplate)) {
        engine().log().Warning("Нет контента для метки '" + *name + "'", this);
        return;
    }

    _trackedImage = &trackedImage;

    // Announced only once a template is found, and before the content exists. An image without a
    // Picture record is still placed, just not announced here.
    const Data::Picture* picture = nullptr;
    if (contentMap->TryGetPicture(trackedImage.referenceImage(), picture) && picture)
        OnImageFound.Raise(*picture);

    Platform::SceneObject& root = scene().CreateObject("TrackableImageRoot_" + *name);
    _contentRoot = &root;
    root.transform().SetPositionAndRotation(trackedImage.transform().position(),
                                            trackedImage.transform().rotation());
    // Update writes this rotation back each frame, so later turns of the tracked picture do not
    // turn the content.
    _fixedRotation = root.transform().rotation();

    Platform::SceneObject& content = scene().Instantiate(*contentTemplate, &root);
    _currentContent = &content;
    content.SetActive(true);
    _currentImageName = *name;
    // Both start at the root's own position, so the jump to the picture does not count as movement
    // in LateUpdate.
    _lastPosition = _reportedPosition = root.transform().position();
    _following = false;
    OnContentPlaced.Raise(PlacementNow());
}

void TrackedImageContent::ClearCurrent() {
    if (_currentContent) scene().Destroy(*_currentContent);
    if (_contentRoot) {
        // Raised while the root still exists, because PlacementNow reads its transform and hands
        // listeners a reference to it.
        OnContentRemoved.Raise(PlacementNow());
        scene().Destroy(*_contentRoot);
    }
    _trackedImage = nullptr;
    _currentContent = nullptr;
    _contentRoot = nullptr;
    _currentImageName.reset();
}

void TrackedImageContent::Update() {
    if (!_trackedImage || !_contentRoot || _trackedImage->trackingState() != TrackingState::Tracking) return;
    // The share of the remaining gap closed this frame: at speed 10 and a frame of 0.02 s it is
    // 0.2, so a gap of 0.1 shrinks to 0.08. The clamp makes a very long frame land on the picture
    // instead of overshooting it.
    const float t = Platform::Clamp01(engine().time().deltaTime * positionSmoothSpeed);
    Platform::Transform& root = _contentRoot->transform();
    const Platform::Vector3 current = root.position();
    root.setPosition(current + (_trackedImage->transform().position() - current) * t);
    root.setRotation(_fixedRotation);
}

void TrackedImageContent::LateUpdate() {
    if (!_contentRoot) return;
    const Platform::Vector3 now = _contentRoot->transform().position();
    const float step = (now - _lastPosition).Magnitude();
    _lastPosition = now;
    // Easing makes the steps shrink gradually, so rest is judged by a small bound and not by zero.
    if (step > kStill) {
        _following = true;
        return;
    }
    // A stop within a millimetre of the last reported place is not announced. _following stays set
    // in that case, so several small drifts add up: two of 0.0006 in the same direction are
    // reported after the second.
    if (!_following || (now - _reportedPosition).Magnitude() <= kSettled) return;
    _following = false;
    _reportedPosition = now;
    OnContentSettled.Raise(PlacementNow());
}

// Callers must have a root, as it is dereferenced untested. The result refers to that root, so it
// is of use only while the root lives.
ContentPlacement TrackedImageContent::PlacementNow() const {
    const Platform::Transform& root = _contentRoot->transform();
    return {*_contentRoot, root.position(), root.rotation(), Platform::StampOf(engine().time())};
}

Platform::ComponentType TrackedImageContent::Describe() {
    return Platform::ComponentTable<TrackedImageContent>(
               "TrackedImageContent", "places a recognised page's content on it and announces its picture")
        .Add("trackedImageManager", &TrackedImageContent::trackedImageManager)
        .Add("contentMap", &TrackedImageContent::contentMap)
        .Add("positionSmoothSpeed", &TrackedImageContent::positionSmoothSpeed,
             Platform::FieldRange::AtLeast(0));
}

} // namespace Zelvane::Calendar::AR
