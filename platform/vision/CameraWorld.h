#pragma once
// A camera run's world, held still around the pages while the camera moves in it,
// as a phone's tracking service holds its world (platform/ar/ImagePose.h): content
// that keeps the pose it was placed at then stays on its page however page and
// camera move against each other.
//
// The tracker sees each page in the camera's axes. The world's axes are the
// camera's when the first page was found. One page in view is the anchor: it
// keeps the world pose it had when it became the anchor, and the camera's pose
// follows from how the camera sees it. Every other page in view is where the
// camera sees it from there. When the anchor leaves the view, another page in view
// becomes the anchor where it is in the world; with none in view, the camera stays
// where it was.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ar/ImagePose.h"
#include "platform/vision/ImageTracker.h"

namespace Zelvane::Platform::Vision {

class CameraWorld {
public:
    // Takes one frame's pictures as the tracker keeps them, in the camera's axes, and the names it dropped.
    void Update(const std::vector<TrackedPicture>& pictures, const std::vector<std::string>& removed);

    const AR::Pose& camera() const { return _camera; }
    // The world pose of a picture of the last frame (its last one seen while it is out of view).
    AR::Pose PoseOf(const std::string& name) const;

private:
    AR::Pose _camera;
    std::optional<std::string> _anchor;
    std::map<std::string, AR::Pose> _poses; // in world axes, of the pictures kept
};

} // namespace Zelvane::Platform::Vision
