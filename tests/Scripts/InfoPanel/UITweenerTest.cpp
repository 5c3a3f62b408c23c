/*
 * Checks the motion of the information panel frame by frame: the slide in and out, expansion and
 * collapse, the reaction to device orientation, and the switch between pages. Each test gets its
 * own PanelScene, starts a movement, advances an exact number of frames and compares positions
 * with linear interpolation written out by hand. The flags isBottomPanelVisible, isPanelOpened and
 * isAnimateNow are checked next to the geometry, because they decide which later requests are
 * accepted.
 */
#include <tuple>

#include <gtest/gtest.h>

#include "PanelScene.h"

using namespace InfoPanelTesting;

namespace {

struct UITweenerTest : ::testing::Test, PanelScene {};

TEST_F(UITweenerTest, BottomPanelSlidesUpAndIsMarkedVisibleWhenTheSlideCompletes) {
    tweener->ShowBottomPanel();
    Wait(0.25f);
    // Halfway through the 0.5 s slide from -416 to 102: -416 + 518 / 2 = -157.
    EXPECT_FLOAT_EQ(panelY(), -157);
    EXPECT_FALSE(tweener->isBottomPanelVisible);
    Wait(0.25f);
    EXPECT_EQ(panelY(), 102);
    EXPECT_TRUE(tweener->isBottomPanelVisible);
    EXPECT_FALSE(tweener->isPanelOpened);
}

// The ways to call TurnPanelState: the Trigger values pass the int 0 or 1, the Value ones a bool,
// so the guard is checked for both argument types.
enum class PanelCall { TriggerZero, TriggerOne, ValueTrue, ValueFalse };

class TurnPanelStateGuard : public UITweenerTest,
                            public ::testing::WithParamInterface<std::tuple<bool, PanelCall>> {};

TEST_P(TurnPanelStateGuard, DoesNothingWhileThePanelIsHiddenOrStillSlidingIn) {
    const auto [slidingIn, call] = GetParam();
    if (slidingIn) {
        tweener->ShowBottomPanel();
        // 0.125 s into a slide of 0.5 s, so isBottomPanelVisible is still false.
        Frames(2);
    }
    switch (call) {
    case PanelCall::TriggerZero:
        tweener->TurnPanelState(0);
        break;
    case PanelCall::TriggerOne:
        tweener->TurnPanelState(1);
        break;
    case PanelCall::ValueTrue:
        tweener->TurnPanelState(true);
        break;
    case PanelCall::ValueFalse:
        tweener->TurnPanelState(false);
        break;
    }
    // An accepted request sets this flag inside the call. The wait that follows lets a running
    // slide finish and shows that the refused request was dropped and not merely postponed.
    EXPECT_FALSE(tweener->isAnimateNow);
    Wait(1);
    EXPECT_EQ(panelHeight(), 300);
    EXPECT_EQ(buttonY(), 250);
    EXPECT_FALSE(tweener->isPanelOpened);
}

INSTANTIATE_TEST_SUITE_P(HiddenOrSlidingIn, TurnPanelStateGuard,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(PanelCall::TriggerZero, PanelCall::TriggerOne,
                                                              PanelCall::ValueTrue, PanelCall::ValueFalse)));

TEST_F(UITweenerTest, ExpansionRaisesTheButtonTurnsTheArrowThenFadesInTheInstagramButton) {
    ShowCollapsed();
    tweener->TurnPanelState(1);
    EXPECT_TRUE(tweener->isAnimateNow);
    Wait(0.25f);
    // At 0.25 s the 0.4 s expansion is still under way, while the button and arrow, which need 0.2
    // s, have already arrived. The Instagram button stays invisible because its fade-in begins
    // only when the expansion completes.
    EXPECT_FLOAT_EQ(panelHeight(), 300 + 900 * (0.25f / 0.4f));
    EXPECT_EQ(buttonY(), 1150);
    EXPECT_NEAR(iconAngle(), 180, 1e-3);
    EXPECT_EQ(tweener->instagramButton->alpha(), 0);
    Wait(0.25f);
    EXPECT_EQ(panelHeight(), 1200);
    EXPECT_TRUE(tweener->isPanelOpened);
    EXPECT_FALSE(tweener->isAnimateNow);
    Wait(0.5f);
    // The fade-in ends at 1.3, above full opacity, and the value is stored without being clamped
    // to 1.
    EXPECT_FLOAT_EQ(tweener->instagramButton->alpha(), 1.3f);
}

TEST_F(UITweenerTest, ASecondCallDuringAnExpansionIsIgnoredAndTheFirstCompletes) {
    ShowCollapsed();
    tweener->TurnPanelState(1);
    Frames(2);
    tweener->TurnPanelState(0);
    tweener->TurnPanelState(false);
    // 0.4 s is rounded up to seven frames; with the two before, 0.5625 s have passed, enough for
    // the first expansion to end and for a wrongly accepted collapse to show.
    Wait(0.4f);
    EXPECT_EQ(panelHeight(), 1200);
    EXPECT_EQ(buttonY(), 1150);
    EXPECT_TRUE(tweener->isPanelOpened);
    EXPECT_FALSE(tweener->isAnimateNow);
}

TEST_F(UITweenerTest, TriggerOneNeverClosesAnExpandedPanelButTriggerZeroDoes) {
    ShowExpanded();
    tweener->TurnPanelState(1);
    EXPECT_FALSE(tweener->isAnimateNow);
    Wait(0.5f);
    EXPECT_EQ(panelHeight(), 1200);

    tweener->TurnPanelState(0);
    EXPECT_TRUE(tweener->isAnimateNow);
    Wait(0.5f);
    EXPECT_EQ(panelHeight(), 300);
    EXPECT_EQ(buttonY(), 250);
    EXPECT_NEAR(iconAngle(), 0, 1e-3);
    EXPECT_FALSE(tweener->isPanelOpened);
    EXPECT_FALSE(tweener->isAnimateNow);
    EXPECT_TRUE(tweener->isBottomPanelVisible);
}

TEST_F(UITweenerTest, HidingAnExpandedPanelCollapsesAtOnceAndSlidesDownSixTenthsLater) {
    ShowExpanded();
    ASSERT_FLOAT_EQ(tweener->instagramButton->alpha(), 1.3f);
    tweener->HideBottomPanel();
    EXPECT_TRUE(tweener->isAnimateNow);

    Frames(1); // 0.0625 s
    // One frame into the collapse: 1200 - 900 * 0.15625 = 1059.375.
    EXPECT_FLOAT_EQ(panelHeight(), 1200 - 900 * (0.0625f / 0.4f));
    // The fade-out sets no ease: the library's default.
    EXPECT_FLOAT_EQ(tweener->instagramButton->alpha(),
                    1.3f * (1 - Tweening::Evaluate(Tweening::kDefaultEase, 0.625f)));
    EXPECT_EQ(buttonY(), 1150); // button and arrow wait 0.1 s
    EXPECT_NEAR(iconAngle(), 180, 1e-3);
    Frames(1); // 0.125 s
    EXPECT_EQ(tweener->instagramButton->alpha(), 0);
    // 0.125 s less the 0.1 s delay leaves 0.025 s of a 0.2 s move, an eighth of the way: 1150 -
    // 112.5 = 1037.5.
    EXPECT_FLOAT_EQ(buttonY(), 1150 - 900 * (0.025f / 0.2f));

    Wait(0.3125f); // 0.4375 s: collapsed
    EXPECT_EQ(panelHeight(), 300);
    EXPECT_EQ(buttonY(), 250);
    EXPECT_FALSE(tweener->isPanelOpened);
    EXPECT_FALSE(tweener->isAnimateNow);
    Wait(0.125f); // 0.5625 s: still up
    EXPECT_EQ(panelY(), 102);
    Frames(1); // 0.625 s: 0.025 s into the slide-down
    // The slide-down starts 0.6 s after the call, so a twentieth of the 518 units is done here:
    // 102 - 25.9 = 76.1.
    EXPECT_FLOAT_EQ(panelY(), 102 - 518 * (0.025f / 0.5f));
    EXPECT_TRUE(tweener->isBottomPanelVisible);
    Wait(0.5f);
    EXPECT_EQ(panelY(), -416);
    EXPECT_FALSE(tweener->isBottomPanelVisible);
}

TEST_F(UITweenerTest, HidingDuringACollapseKeepsTheRunningCollapseAndStillWaitsToSlide) {
    ShowExpanded();
    tweener->TurnPanelState(false);
    Frames(1);
    const std::size_t before = runningTweens();
    tweener->HideBottomPanel(); // isPanelOpened is still set: the collapse request meets the guard
    // The one new tween is the delayed slide-down. A second collapse would have added tweens of
    // its own and raised the count further.
    EXPECT_EQ(runningTweens(), before + 1);
    Wait(0.5f);
    EXPECT_EQ(panelHeight(), 300);
    EXPECT_FALSE(tweener->isPanelOpened);
    EXPECT_EQ(panelY(), 102);
    // Rounded up to ten frames, which makes 1.125 s since the hide request: past the 0.6 s delay
    // plus the 0.5 s slide.
    Wait(0.6f);
    EXPECT_EQ(panelY(), -416);
    EXPECT_FALSE(tweener->isBottomPanelVisible);
}

class OrientationReturn : public UITweenerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OrientationReturn, LandscapeHidesThePanelAndPortraitBringsItBackOnlyForAnAvailableTarget) {
    tweener->targetAvailable = GetParam();
    ShowCollapsed();
    Turn(DeviceOrientation::LandscapeLeft);
    Frames(1);
    EXPECT_FALSE(tweener->suitableOrientation);
    // A collapsed panel has nothing to fold up first, so it slides down without the 0.6 s delay
    // and is gone after these frames.
    Wait(0.5f);
    EXPECT_EQ(panelY(), -416);
    EXPECT_FALSE(tweener->isBottomPanelVisible);

    tweener->ShowBottomPanel(); // refused in landscape
    Wait(0.5f);
    EXPECT_EQ(panelY(), -416);

    // A full second has passed since the landscape event, so the trigger's pause is over and the
    // next frame reads portrait. The panel returns by itself only if targetAvailable is set; the
    // flag did not matter for the explicit ShowBottomPanel above.
    Turn(DeviceOrientation::Portrait);
    Wait(1);
    EXPECT_TRUE(tweener->suitableOrientation);
    EXPECT_EQ(tweener->isBottomPanelVisible, GetParam());
    EXPECT_EQ(panelY(), GetParam() ? 102 : -416);
}

INSTANTIATE_TEST_SUITE_P(TargetAvailable, OrientationReturn, ::testing::Bool());

TEST_F(UITweenerTest, PagesSlideThreeScreenWidthsAsideAndTabsRecolour) {
    tweener->ShowPictureInfo();
    EXPECT_EQ(tweener->artistButtonIcon->color(), kInactiveIcon); // icons at once
    EXPECT_EQ(tweener->pictureButtonIcon->color(), kActiveIcon);
    Wait(0.3f);
    // Three times the screen width of 1080. The artist page parks on the left and the picture page
    // on the right.
    EXPECT_EQ(tweener->artistInfoPanel->anchoredPosition().x, -3240);
    EXPECT_EQ(tweener->artistTitlePanel->anchoredPosition().x, -3240);
    EXPECT_EQ(tweener->pictureInfoPanel->anchoredPosition().x, 0);
    EXPECT_EQ(tweener->artistButtonFill->color(), kInactiveFill);
    EXPECT_EQ(tweener->pictureButtonFill->color(), kActiveFill);

    tweener->ShowArtistInfo();
    EXPECT_EQ(tweener->artistButtonIcon->color(), kActiveIcon);
    Wait(0.15f);
    // 0.15 s is rounded up to three frames, 0.1875 s, which is 0.625 of the 0.3 s slide and gives
    // x = -1215.
    EXPECT_FLOAT_EQ(tweener->artistInfoPanel->anchoredPosition().x, -3240 + 3240 * (0.1875f / 0.3f));
    Wait(0.15f);
    EXPECT_EQ(tweener->artistInfoPanel->anchoredPosition().x, 0);
    EXPECT_EQ(tweener->pictureInfoPanel->anchoredPosition().x, 3240);
    EXPECT_EQ(tweener->pictureTitlePanel->anchoredPosition().x, 3240);
    EXPECT_EQ(tweener->artistButtonFill->color(), kActiveFill);
    EXPECT_EQ(tweener->pictureButtonFill->color(), kInactiveFill);
}

TEST_F(UITweenerTest, AMissingWidgetIsReportedByNameInsteadOfCrashing) {
    tweener->mainPanel = nullptr;
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the type;
    // without the rethrow the test would fail even for the right exception.
    EXPECT_THROW(
        {
            try {
                tweener->ShowBottomPanel();
            } catch (const InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), "UITweener.mainPanel is not set");
                throw;
            }
        },
        InvalidOperationException);
}

} // namespace
