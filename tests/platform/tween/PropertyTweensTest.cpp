/*
 * Checks the ready-made tweens for positions, sizes, rotations and colours of scene objects and UI
 * components. Each test starts one from a known value, runs half of its second with linear easing
 * and compares the property with the midpoint, including the parts the tween should leave alone.
 * The tests share one engine, so earlier tweens can still be moving when the next one is checked.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::Tweening;

namespace {

struct PropertyTweensTest : ::testing::Test {
    PropertyTweensTest() {
        engine.log().setEchoToStderr(false);
        rect.setAnchoredPosition({10, 20});
        rect.setSizeDelta({300, 100});
    }
    // Plays `tween` linearly and stops it halfway through its 1 s.
    void HalfWay(const TweenHandle& tween) {
        tween->SetEase(Ease::Linear)->Play();
        engine.Tick(0.5f);
    }

    Engine engine;
    SceneObject& object = engine.scene().CreateObject("Widget");
    UI::RectTransform& rect = object.AddComponent<UI::RectTransform>();
    UI::Image& image = object.AddComponent<UI::Image>();
};

TEST_F(PropertyTweensTest, AnchoredAxesMoveAloneAndSizeDeltaMovesBoth) {
    // From 10 to 110 the midpoint is 60, and y keeps its 20. The next call takes y from 20 to -80,
    // through -30.
    HalfWay(AnchorPosX(rect, 110, 1));
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{60, 20}));
    HalfWay(AnchorPosY(rect, -80, 1)); // the X tween runs on beside it and lands
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{110, -30}));
    HalfWay(SizeDeltaTo(rect, {300, 500}, 1));
    EXPECT_EQ(rect.sizeDelta(), (Vector2{300, 300}));
}

TEST_F(PropertyTweensTest, LocalRotationTurnsEachEulerAngleFromItsCurrentValue) {
    HalfWay(LocalRotateTo(object.transform(), {0, 0, 180}, 1));
    EXPECT_NEAR(object.transform().localEulerAngles().z, 90, 1e-3);
    // Finishes the first turn, so that it no longer writes to the rotation when the way back
    // begins.
    engine.Tick(0.5f);
    EXPECT_NEAR(object.transform().localEulerAngles().z, 180, 1e-3);
    // Halfway between 180 and 0 is 90 when the angle itself is interpolated; a turn continuing in
    // the same direction would show 270.
    HalfWay(LocalRotateTo(object.transform(), {0, 0, 0}, 1)); // back the way it came
    EXPECT_NEAR(object.transform().localEulerAngles().z, 90, 1e-3);
}

TEST_F(PropertyTweensTest, LocalAxisMovesKeepTheOtherAxes) {
    object.transform().setLocalPosition({1, 2, 3});
    // With a duration of 0 the tween is already at its end after the half second.
    HalfWay(LocalMoveZTo(object.transform(), 0.001f, 0));
    EXPECT_EQ(object.transform().localPosition(), (Vector3{1, 2, 0.001f}));
    HalfWay(LocalMoveYTo(object.transform(), 4, 1));
    EXPECT_EQ(object.transform().localPosition(), (Vector3{1, 3, 0.001f}));
}

TEST_F(PropertyTweensTest, ColourMovesEveryChannelAndFadeOnlyAlpha) {
    image.setColor({0, 0, 0, 1});
    HalfWay(ColorTo(image, {1, 0.5f, 0, 0}, 1));
    // Blue starts and ends at 0, and alpha falls from 1 to 0.5 along with the other channels.
    EXPECT_EQ(image.color(), (Color{0.5f, 0.25f, 0, 0.5f}));

    auto& label = engine.scene().CreateObject("Label").AddComponent<UI::RichTextLabel>();
    label.setColor({0.2f, 0.4f, 0.6f, 0});
    HalfWay(FadeTo(label, 1.3f, 1)); // alpha above 1 is kept as given
    // Half of the way from 0 to 1.3 is 0.65, with red, green and blue unchanged.
    EXPECT_EQ(label.color(), (Color{0.2f, 0.4f, 0.6f, 0.65f}));
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(label.alpha(), 1.3f);
}

} // namespace
