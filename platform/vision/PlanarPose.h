#pragma once
// Pose of a flat picture of known physical size from its four corners in the frame.
// OpenCV's camera axes are x right, y down, z forward (metres); the engine's and a
// page's axes (platform/ar/ImagePose.h) have y up instead. A mirror S = diag(1, -1, 1)
// turns one into the other, so the pose is solved with the page's corners mirrored
// by S into OpenCV's axes, and Position() and Rotation() mirror the result back:
// the engine's rotation is S R S, a proper rotation again, and its position S t.

#include <array>

#include <opencv2/core.hpp>

#include "platform/core/Math.h"
#include "platform/vision/CameraIntrinsics.h"

namespace Zelvane::Platform::Vision {

struct PlanarPose {
    cv::Matx33d rotation = cv::Matx33d::eye(); // the page's axes, mirrored by S, into OpenCV's camera axes
    cv::Vec3d translation;                     // the page's centre in OpenCV's camera axes

    Vector3 Position() const;
    Quaternion Rotation() const;

    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    static PlanarPose Estimate(const std::array<cv::Point2f, 4>& corners, cv::Size2d physical,
                               const CameraIntrinsics& intrinsics);
};

} // namespace Zelvane::Platform::Vision
