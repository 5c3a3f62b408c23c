/*
 * Checks the screen rectangle of a scaled and turned child inside a stretched parent, and then
 * that mapping points from the child's own space to the screen and back returns the same points.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

using namespace Zelvane::Platform;
using UI::RectTransform;

namespace {

TEST(RectTransformScreenRectTest, MapsOwnSpaceBackToTheScreenThroughParentsScaleAndTurn) {
    Engine engine;
    engine.screen().width = 1000;
    engine.screen().height = 2000;
    SceneObject& parentObject = engine.scene().CreateObject("Panel");
    auto& parent = parentObject.AddComponent<RectTransform>();
    // The parent is 1000 px wide and 400 px tall with its lower edge at y 100, so its centre,
    // where the child sits, is (500, 300).
    parent.setAnchors({0, 0}, {1, 0});
    parent.setPivot({0.5f, 0});
    parent.setSizeDelta({0, 400});
    parent.setAnchoredPosition({0, 100});
    SceneObject& childObject = engine.scene().CreateObject("Button", &parentObject);
    auto& child = childObject.AddComponent<RectTransform>();
    child.setSizeDelta({200, 100});
    child.setLocalScale(2);
    child.setLocalRotation(Quaternion::Euler({0, 0, 90}));

    const UI::Rect box = child.ScreenRect();
    EXPECT_NEAR(box.x, 400, 1e-3); // turned a quarter and doubled: 200 wide, 400 tall, around (500, 300)
    EXPECT_NEAR(box.y, 100, 1e-3);
    EXPECT_NEAR(box.width, 200, 1e-3);
    EXPECT_NEAR(box.height, 400, 1e-3);
    for (const Vector2 local : {Vector2{-100, -50}, Vector2{30, 20}}) {
        // For {30, 20}, doubling gives (60, 40), the quarter turn gives (-40, 60), and the screen
        // point is (460, 360). The way back has to undo these steps in reverse.
        const auto back = child.ScreenToLocalPoint(child.LocalToScreenPoint(local));
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, local.x, 1e-3);
        EXPECT_NEAR(back->y, local.y, 1e-3);
    }
}

} // namespace
