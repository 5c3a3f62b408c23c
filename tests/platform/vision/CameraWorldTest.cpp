// A camera run's world held still around the pages: as the camera sees the pages
// move, the camera moves in the world and the pages stay where they were found, so
// content placed on a page is seen on it wherever the camera looks from.

#include "platform/vision/CameraWorld.h"

#include <cmath>

#include <gtest/gtest.h>

namespace Zelvane::Platform::Vision {
namespace {

TrackedPicture Seen(const std::string& name, Vector3 position, Vector3 eulerDegrees, bool inView = true) {
    TrackedPicture picture;
    picture.name = name;
    picture.inView = inView;
    picture.position = position;
    picture.rotation = Quaternion::Euler(eulerDegrees);
    return picture;
}

::testing::AssertionResult Same(const AR::Pose& a, const AR::Pose& b) {
    const float apart = (a.position - b.position).Magnitude();
    const float dot = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y +
                      a.rotation.z * b.rotation.z + a.rotation.w * b.rotation.w;
    if (apart < 1e-5f && std::abs(dot) > 1 - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ToString(a.position) << " " << ToString(a.rotation) << " vs "
                                         << ToString(b.position) << " " << ToString(b.rotation);
}

AR::Pose PoseOf(const TrackedPicture& picture) { return {picture.position, picture.rotation}; }

TEST(CameraWorldTest, TheFirstPageFoundStaysWhereItWasFoundAndTheCameraMovesAroundIt) {
    CameraWorld world;
    const TrackedPicture found = Seen("a", {0.02f, -0.01f, 0.5f}, {-90, 0, 0});
    world.Update({found}, {});
    EXPECT_TRUE(Same(world.camera(), {})); // the world's axes are the camera's when the first page was found
    EXPECT_TRUE(Same(world.PoseOf("a"), PoseOf(found)));

    for (const TrackedPicture& later :
         {Seen("a", {-0.1f, 0.05f, 0.7f}, {-60, 20, 15}), Seen("a", {0.15f, 0, 0.35f}, {-120, -30, 170})}) {
        world.Update({later}, {});
        EXPECT_TRUE(Same(world.PoseOf("a"), PoseOf(found)));
        // From where the camera is now, the page is where the camera sees it.
        EXPECT_TRUE(Same(world.camera().Inverse() * world.PoseOf("a"), PoseOf(later)));
    }
}

TEST(CameraWorldTest, AnotherPageInViewTakesOverWhenTheFirstLeavesAndTheCameraStaysPutWithNoneInView) {
    CameraWorld world;
    world.Update({Seen("a", {0, 0, 0.5f}, {-90, 0, 0})}, {});
    world.Update({Seen("a", {-0.05f, 0, 0.5f}, {-80, 10, 0}), Seen("b", {0.2f, 0, 0.6f}, {-90, 0, 5})}, {});
    const AR::Pose bInTheWorld = world.PoseOf("b");
    EXPECT_TRUE(
        Same(world.camera().Inverse() * bInTheWorld, PoseOf(Seen("b", {0.2f, 0, 0.6f}, {-90, 0, 5}))));

    // a is out of view (kept, its last pose held): b holds the world from where it is.
    const TrackedPicture bLater = Seen("b", {0.1f, 0.02f, 0.55f}, {-70, -10, 5});
    world.Update({Seen("a", {-0.05f, 0, 0.5f}, {-80, 10, 0}, false), bLater}, {});
    EXPECT_TRUE(Same(world.PoseOf("b"), bInTheWorld));
    EXPECT_TRUE(Same(world.camera().Inverse() * world.PoseOf("b"), PoseOf(bLater)));
    EXPECT_TRUE(Same(world.PoseOf("a"), {Vector3{0, 0, 0.5f}, Quaternion::Euler({-90, 0, 0})}));

    // Nothing in view: the camera is where it was last seen from.
    const AR::Pose camera = world.camera();
    world.Update({}, {"a"});
    EXPECT_TRUE(Same(world.camera(), camera));
    EXPECT_TRUE(Same(world.PoseOf("b"), bInTheWorld));
    EXPECT_TRUE(Same(world.PoseOf("a"), {})); // dropped by the tracker, forgotten here
}

} // namespace
} // namespace Zelvane::Platform::Vision
