#pragma once
// Pose of a flat picture of known physical size from its four corners in the frame.
// Camera frame: x right, y down, z forward (metres). The engine's frame is y-up, so
// Position()/Rotation() flip y on both sides; the picture's own axes are then x
// along its top edge, y up the picture, z into it, origin at its centre.

#include <array>

#include <opencv2/core.hpp>

#include "platform/core/Math.h"
#include "platform/vision/CameraIntrinsics.h"

namespace Zelvane::Platform::Vision {

struct PlanarPose {
    cv::Matx33d rotation = cv::Matx33d::eye(); // picture axes (x right, y down) into camera axes
    cv::Vec3d translation;                     // picture centre in camera axes

    Vector3 Position() const;
    Quaternion Rotation() const;

    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    static PlanarPose Estimate(const std::array<cv::Point2f, 4>& corners, cv::Size2d physical,
                               const CameraIntrinsics& intrinsics);
};

} // namespace Zelvane::Platform::Vision
