#pragma once
// Pinhole camera model in pixels. Lens distortion is ignored: phone cameras
// deliver frames that are already undistorted.

#include <filesystem>

#include <opencv2/core.hpp>

namespace Zelvane::Platform::Vision {

struct CameraIntrinsics {
    double fx = 0, fy = 0, cx = 0, cy = 0;

    cv::Matx33d Matrix() const { return {fx, 0, cx, 0, fy, cy, 0, 0, 1}; }

    // Square pixels, principal point in the middle, horizontal field of view in degrees.
    static CameraIntrinsics FromFieldOfView(cv::Size frame, double horizontalDegrees);

    // A text file of `name value` lines: fx, fy, cx, cy; or hfov (degrees) alone,
    // completed from the frame size. '#' starts a comment.
    static CameraIntrinsics Load(const std::filesystem::path& file, cv::Size frame);

    // The same camera's once its frames of `frame` pixels are turned `degrees` clockwise (90, 180, 270).
    CameraIntrinsics Rotated(int degrees, cv::Size frame) const;
};

} // namespace Zelvane::Platform::Vision
