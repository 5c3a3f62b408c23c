#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::UI;

namespace {

struct RectTransformTest : ::testing::Test {
    RectTransformTest() {
        engine.screen().width = 1080;
        engine.screen().height = 1920;
    }
    RectTransform& Make(const std::string& name, SceneObject* parent = nullptr) {
        return engine.scene().CreateObject(name, parent).AddComponent<RectTransform>();
    }
    Engine engine;
};

TEST_F(RectTransformTest, StretchedAnchorsAddTheParentSpanToTheSizeDelta) {
    RectTransform& panel = Make("Panel");
    panel.setAnchors({0, 0}, {1, 0}); // bottom edge, full width
    panel.setPivot({0.5f, 0});
    panel.setSizeDelta({-80, 400});
    // The anchors span the full 1080 px, and the delta of -80 brings that down to 1000. Vertically
    // they coincide, so the height is the delta alone.
    EXPECT_FLOAT_EQ(panel.width(), 1000);
    EXPECT_FLOAT_EQ(panel.height(), 400);
    // The rectangle is given relative to the pivot: half of the 1000 px width lies left of it, and
    // nothing lies below it.
    EXPECT_EQ(panel.rect(), (Rect{-500, 0, 1000, 400}));
    // On screen it spans x 40..1040 and y 0..400, edges included.
    EXPECT_TRUE(panel.ContainsScreenPoint({40, 0}));
    EXPECT_TRUE(panel.ContainsScreenPoint({1040, 400}));
    EXPECT_FALSE(panel.ContainsScreenPoint({39, 0}));
    EXPECT_FALSE(panel.ContainsScreenPoint({540, 401}));

    RectTransform& child = Make("Child", &panel.gameObject());
    child.setAnchors({0, 0}, {0.5f, 1}); // left half of the panel
    child.setSizeDelta({0, 0});
    // Half of the panel's 1000 px plus a delta of 0. The child stretches against the panel's
    // computed size and not against the screen.
    EXPECT_FLOAT_EQ(child.width(), 500);
    EXPECT_FLOAT_EQ(child.height(), 400);
}

struct HitCase {
    const char* what;
    Vector2 point;
    bool inside;
};

// Combines the fixture's engine and screen with one HitCase for each run.
class ScreenPointTest : public RectTransformTest, public ::testing::WithParamInterface<HitCase> {};

// A 200 × 100 button whose pivot sits 102 px above the bottom-centre of a
// 1080 × 1920 screen, inside a parent moved 100 px right, scaled 2 and turned 90°.
TEST_P(ScreenPointTest, ContainsFollowsAnchorsPivotScaleAndRotation) {
    RectTransform& parent = Make("Parent");
    parent.setAnchors({0, 0}, {1, 1});
    // Stretched with no delta, the parent is exactly as large as the screen, so the button's
    // anchor falls on the bottom-centre before the parent's own shift is added.
    parent.setSizeDelta({0, 0});
    parent.setAnchoredPosition({100, 0});

    RectTransform& button = Make("Button", &parent.gameObject());
    button.setAnchors({0.5f, 0}, {0.5f, 0});
    button.setPivot({0.5f, 0});
    button.setAnchoredPosition({0, 102});
    button.setSizeDelta({200, 100});
    button.setLocalScale(2);
    button.setLocalRotation(Quaternion::Euler({0, 0, 90}));

    // Pivot on screen: (540 + 100, 102). Unturned the rectangle would span
    // x −200..200, y 0..200 around it; turned 90° it spans x −200..0, y −200..200.
    const HitCase& hit = GetParam();
    EXPECT_EQ(button.ContainsScreenPoint(hit.point), hit.inside) << hit.what;
}

// Points are written as pivot plus offset, with the pivot at (640, 102). The turned area reaches
// 200 px to the left, so 199 is inside and 201 outside.
INSTANTIATE_TEST_SUITE_P(
    Points, ScreenPointTest,
    ::testing::Values(HitCase{"left of the pivot, turned area", {640 - 100, 102 + 150}, true},
                      HitCase{"right of the pivot, unturned area only", {640 + 100, 102 + 50}, false},
                      HitCase{"below the pivot, turned area", {640 - 10, 102 - 150}, true},
                      HitCase{"just inside the far edge", {640 - 199, 102}, true},
                      HitCase{"just past the far edge", {640 - 201, 102}, false},
                      HitCase{"without the parent's offset", {540 - 250, 102}, false}));

TEST_F(RectTransformTest, ZeroScaleContainsNothing) {
    RectTransform& rect = Make("Flat");
    rect.setLocalScale(0);
    // The screen centre, where the rectangle would lie at normal scale. A scale of 0 has no
    // inverse, so no local point exists and the mapping below returns an empty optional.
    EXPECT_FALSE(rect.ContainsScreenPoint({540, 960}));
    EXPECT_FALSE(rect.ScreenToLocalPoint({540, 960}).has_value());
}

TEST_F(RectTransformTest, ObjectsWithoutARectTransformAddNothingToThePlacement) {
    RectTransform& outer = Make("Outer");
    outer.setAnchoredPosition({-300, 0});
    SceneObject& plain = engine.scene().CreateObject("Plain", &outer.gameObject());
    // Large enough to push Inner far away from the tested point if this position were counted.
    plain.transform().setLocalPosition({1000, 1000, 0});
    RectTransform& inner = Make("Inner", &plain);
    EXPECT_EQ(inner.parentRectTransform(), &outer);
    // Outer's centre is 300 px left of the screen centre, at x 240, and Inner sits there because
    // its placement skips Plain.
    EXPECT_TRUE(inner.ContainsScreenPoint({540 - 300, 960}));
}

// A panel along the bottom of a full-screen canvas: the canvas's own space has its
// centre at the origin, so the panel's anchor point there is (0, −960).
struct BottomPanelTest : RectTransformTest {
    BottomPanelTest() {
        canvas.setAnchors({0, 0}, {1, 1});
        canvas.setSizeDelta({0, 0});
        panel.setAnchors({0, 0}, {1, 0});
        panel.setPivot({0.5f, 0});
        panel.setSizeDelta({0, 1100});
    }
    RectTransform& canvas = Make("Canvas");
    RectTransform& panel = Make("Panel", &canvas.gameObject());
};

TEST_F(BottomPanelTest, TheLocalPositionAndTheAnchoredPositionAreOnePlacement) {
    Transform& transform = panel.transform();
    EXPECT_EQ(transform.localPosition(), (Vector3{0, -960, 0}));
    // Writing the local position moves the rectangle...
    transform.setLocalPosition({0, -1300, 5});
    EXPECT_EQ(panel.anchoredPosition3D(), (Vector3{0, -340, 5}));
    EXPECT_EQ(panel.ScreenRect(), (Rect{0, -340, 1080, 1100}));
    // ...and writing the anchored position moves the local one.
    panel.setAnchoredPosition({30, -140});
    EXPECT_EQ(transform.localPosition(), (Vector3{30, -1100, 5}));
    EXPECT_EQ(panel.ScreenRect(), (Rect{30, -140, 1080, 1100}));
    // The world position is the pivot on the screen (the canvas's own sits at its centre).
    EXPECT_EQ(canvas.transform().position(), (Vector3{540, 960, 0}));
    EXPECT_EQ(transform.position(), (Vector3{570, -140, 5}));
}

TEST_F(BottomPanelTest, WhenTheParentChangesSizeTheAnchoredPositionIsKept) {
    panel.setAnchoredPosition({0, -140});
    engine.screen().height = 1080;
    engine.screen().width = 1920;
    EXPECT_EQ(panel.anchoredPosition(), (Vector2{0, -140}));
    EXPECT_EQ(panel.transform().localPosition(), (Vector3{0, -540 - 140, 0}));
    EXPECT_EQ(panel.ScreenRect(), (Rect{0, -140, 1920, 1100}));
}

TEST_F(BottomPanelTest, ARectangleGoneGivesTheLocalPositionBackToItsTransform) {
    SceneObject& object = panel.gameObject();
    engine.scene().Destroy(panel);
    engine.Tick(0.016f); // the component's memory goes at the end of the frame
    object.transform().setLocalPosition({1, 2, 3});
    EXPECT_EQ(object.transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(object.transform().localPositionKeeper(), nullptr);
}

} // namespace
