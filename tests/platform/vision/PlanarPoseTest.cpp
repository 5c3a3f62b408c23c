// A page's pose from its outline in the frame, in the convention of every tracked
// image (platform/ar/ImagePose.h): seen from known poses, the page's own points
// must land back on its outline (its top edge on the outline's top edge) and its
// normal face the camera, whatever way the page is tilted or turned.

#include "platform/vision/PlanarPose.h"

#include <cmath>

#include <gtest/gtest.h>

#include "SyntheticScene.h"
#include "platform/ar/ImagePose.h"

namespace Zelvane::Platform::Vision {
namespace {

constexpr float kWidth = 0.30f, kHeight = 0.225f;
const cv::Size kReference{320, 240};

// Where the camera sees a point in engine axes (y up): its pixel in the frame (y down).
cv::Point2f Seen(const CameraIntrinsics& lens, Vector3 point) {
    return {float(lens.fx * point.x / point.z + lens.cx), float(lens.cy - lens.fy * point.y / point.z)};
}

TEST(PlanarPoseTest, APageFacingTheCameraIsTurnedBackAboutXAndLiesWhereTheCameraSawIt) {
    const Testing::SyntheticScene scene({640, 480});
    const Testing::GroundTruth truth = scene.Pose(kReference, kWidth, {.scale = 0.5});
    const AR::Pose pose = [&] {
        const PlanarPose found = PlanarPose::Estimate(truth.corners, {kWidth, kHeight}, scene.intrinsics());
        return AR::Pose{found.Position(), found.Rotation()};
    }();
    const Quaternion facing = Quaternion::Euler({-90, 0, 0});
    EXPECT_NEAR(std::abs(pose.rotation.x * facing.x + pose.rotation.y * facing.y +
                         pose.rotation.z * facing.z + pose.rotation.w * facing.w),
                1, 1e-5);
    // Where the camera put it, with y up.
    EXPECT_NEAR(pose.position.x, truth.translation[0], 1e-5);
    EXPECT_NEAR(pose.position.y, -truth.translation[1], 1e-5);
    EXPECT_NEAR(pose.position.z, truth.translation[2], 1e-5);
}

TEST(PlanarPoseTest, ThePagesOwnCornersLandOnItsOutlineWithItsPrintedSideTowardsTheCamera) {
    const Testing::SyntheticScene scene({640, 480});
    const struct {
        const char* name;
        Testing::ViewSettings view;
    } views[] = {
        {"facing", {.scale = 0.5}},
        {"turned 90", {.scale = 0.4, .roll = 90}},
        {"turned 180", {.scale = 0.4, .roll = 180}},
        {"top away", {.scale = 0.4, .tiltX = 60}},
        {"top near", {.scale = 0.4, .tiltX = -60}},
        {"right away", {.scale = 0.4, .tiltY = 60}},
        {"left away", {.scale = 0.4, .tiltY = -60}},
        {"aside and far", {.scale = 0.15, .roll = 30, .tiltX = 25, .tiltY = -40, .centre = {0.8, 0.3}}},
    };
    constexpr float kAt[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; // the outline's order: TL, TR, BR, BL
    for (const auto& [name, view] : views) {
        SCOPED_TRACE(name);
        const Testing::GroundTruth truth = scene.Pose(kReference, kWidth, view);
        const PlanarPose found = PlanarPose::Estimate(truth.corners, {kWidth, kHeight}, scene.intrinsics());
        const AR::Pose pose{found.Position(), found.Rotation()};
        for (int c = 0; c < 4; ++c) {
            const cv::Point2f seen =
                Seen(scene.intrinsics(), pose * AR::PagePoint(kWidth, kHeight, kAt[c][0], kAt[c][1]));
            EXPECT_LT(cv::norm(seen - truth.corners[c]), 0.01) << "corner " << c;
        }
        // The printed side faces the camera at the origin.
        const Vector3 normal = pose.rotation * Vector3{0, 1, 0};
        EXPECT_LT(normal.x * pose.position.x + normal.y * pose.position.y + normal.z * pose.position.z, 0);
    }
}

} // namespace
} // namespace Zelvane::Platform::Vision
