#include "platform/vision/CameraWorld.h"

#include <algorithm>

namespace Zelvane::Platform::Vision {

void CameraWorld::Update(const std::vector<TrackedPicture>& pictures,
                         const std::vector<std::string>& removed) {
    for (const std::string& name : removed) _poses.erase(name);
    const auto inView = [&](const std::string& name) {
        return std::any_of(pictures.begin(), pictures.end(), [&](const TrackedPicture& picture) {
            return picture.inView && picture.name == name;
        });
    };
    if (_anchor && !inView(*_anchor)) _anchor.reset();
    for (const TrackedPicture& picture : pictures) {
        if (!picture.inView) continue;
        const AR::Pose seen{picture.position, picture.rotation}; // in the camera's axes
        if (!_anchor) {
            // A page already in the world stays where it is; a new one goes where the camera,
            // last seen, sees it, so the world does not jump under the pages placed in it.
            _anchor = picture.name;
            _poses.try_emplace(picture.name, _camera * seen);
        }
        if (picture.name == *_anchor) {
            _camera = _poses[picture.name] * seen.Inverse();
            _camera.rotation = _camera.rotation.Normalized();
        }
    }
    for (const TrackedPicture& picture : pictures)
        if (picture.inView && picture.name != *_anchor)
            _poses[picture.name] = _camera * AR::Pose{picture.position, picture.rotation};
}

AR::Pose CameraWorld::PoseOf(const std::string& name) const {
    const auto found = _poses.find(name);
    return found == _poses.end() ? AR::Pose{} : found->second;
}

} // namespace Zelvane::Platform::Vision
