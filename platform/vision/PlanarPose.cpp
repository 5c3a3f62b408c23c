/*
 * Solves the pose of a flat page from its four corners in the image and converts it to the
 * engine's axes on request. Estimate keeps rotation and translation just as OpenCV states them;
 * Position and Rotation apply the mirror each time they are called. The stored fields must
 * therefore stay in OpenCV's axes, or the flip would be applied twice.
 */
#include "platform/vision/PlanarPose.h"

#include <cmath>

#include <opencv2/calib3d.hpp>

#include "platform/ar/ImagePose.h"

namespace Zelvane::Platform::Vision {

Vector3 PlanarPose::Position() const {
    return {static_cast<float>(translation[0]), static_cast<float>(-translation[1]),
            static_cast<float>(translation[2])};
}

Quaternion PlanarPose::Rotation() const {
    // Flip y on both sides: S R S with S = diag(1, -1, 1) is again a proper rotation.
    cv::Matx33d m = rotation;
    // The product negates the entries with exactly one index on the y axis; m(1, 1) is negated
    // twice and so stays as it is.
    m(0, 1) = -m(0, 1);
    m(1, 0) = -m(1, 0);
    m(1, 2) = -m(1, 2);
    m(2, 1) = -m(2, 1);
    double x, y, z, w;
    const double trace = m(0, 0) + m(1, 1) + m(2, 2);
    // Each branch first computes the component that is large in its case, with s four times that
    // component, so the divisions never come near zero. The identity has trace 3, s = 4 and w = 1;
    // a half turn about x has trace -1 and takes the next branch, with s = 4, x = 1 and w = 0.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        w = s / 4;
        x = (m(2, 1) - m(1, 2)) / s;
        y = (m(0, 2) - m(2, 0)) / s;
        z = (m(1, 0) - m(0, 1)) / s;
    } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
        const double s = std::sqrt(1.0 + m(0, 0) - m(1, 1) - m(2, 2)) * 2;
        w = (m(2, 1) - m(1, 2)) / s;
        x = s / 4;
        y = (m(0, 1) + m(1, 0)) / s;
        z = (m(0, 2) + m(2, 0)) / s;
    } else if (m(1, 1) > m(2, 2)) {
        const double s = std::sqrt(1.0 + m(1, 1) - m(0, 0) - m(2, 2)) * 2;
        w = (m(0, 2) - m(2, 0)) / s;
        x = (m(0, 1) + m(1, 0)) / s;
        y = s / 4;
        z = (m(1, 2) + m(2, 1)) / s;
    } else {
        const double s = std::sqrt(1.0 + m(2, 2) - m(0, 0) - m(1, 1)) * 2;
        w = (m(1, 0) - m(0, 1)) / s;
        x = (m(0, 2) + m(2, 0)) / s;
        y = (m(1, 2) + m(2, 1)) / s;
        z = s / 4;
    }
    return Quaternion{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      static_cast<float>(w)}
        .Normalized();
}

PlanarPose PlanarPose::Estimate(const std::array<cv::Point2f, 4>& corners, cv::Size2d physical,
                                const CameraIntrinsics& intrinsics) {
    // Corners in the order of `corners`, each (across, down) of the picture.
    constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<cv::Point3d> object;
    for (const auto& [across, down] : kCorners) {
        const Vector3 point = AR::PagePoint(static_cast<float>(physical.width),
                                            static_cast<float>(physical.height), across, down);
        // Negating y is the mirror S, taking the page's y-up point into OpenCV's y-down axes.
        object.emplace_back(point.x, -point.y, point.z);
    }
    const std::vector<cv::Point2d> image(corners.begin(), corners.end());
    cv::Vec3d rvec, tvec;
    // IPPE is meant for points in one plane, and object and image points are paired by index. The
    // empty distortion argument means the corners are taken as free of lens distortion.
    cv::solvePnP(object, image, intrinsics.Matrix(), cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE);
    PlanarPose pose;
    cv::Rodrigues(rvec, pose.rotation);
    pose.translation = tvec;
    return pose;
}

} // namespace Zelvane::Platform::Vision
