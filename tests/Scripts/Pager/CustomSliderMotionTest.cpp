/*
 * Drives a CustomSlider pager frame by frame with simulated fingers, a mouse and page calls, and
 * checks where its position goes and what follows from it: direction, magnet, fades, page layout
 * and dots. A test usually builds the pager, runs five frames so that the opening show is over,
 * and puts input in before the frame that is to read it. Positions are counted in pages, so a
 * finger moving 108 px on the 1080 px screen changes pageIndex by 0.1. After a drag or a page call
 * the spring or the magnet needs more frames to reach a whole page, which Settle runs.
 */
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PagerScene.h"
#include "platform/input/EditorEnvironment.h"
#include "platform/input/Mouse.h"

using namespace PagerTesting;
using ::testing::ElementsAre;

namespace {

struct CustomSliderTest : PagerScene, ::testing::Test {};

// Gives a row its label as the last part of the test name. GoogleTest takes letters, digits and
// underscores there and wants no two rows of a suite alike, so a label with a space or a repeated
// one breaks the suite.
template <class Case> std::string Label(const ::testing::TestParamInfo<Case>& info) {
    return info.param.label;
}

// Runs frames until the pager rests (no drag, no magnet, settled on a page).
void Settle(PagerScene& scene, int limit = 300) {
    // Rest is judged before a frame is run, so a pager that has already settled gets none.
    // Reaching the limit is no failure here: the loop just ends, and the caller's checks on the
    // position have to notice it.
    for (int i = 0; i < limit; ++i) {
        const CustomSlider& s = *scene.slider;
        if (!scene.PagerActive()) return;
        // A whole pageIndex is not enough by itself, since a drag or a magnet also starts out from
        // one.
        if (!s.useMagnit && !s.inputWasDetected && s.direction == Direction::WANTS_UNDEFINED &&
            s.pageIndex == std::floor(s.pageIndex))
            return;
        scene.Frame();
    }
}

// Puts a finger down at x 900 and drags it left at half a page a second (never
// a flick) until the position reaches `page`; the finger stays down.
int SlowDragTo(PagerScene& scene, float page) {
    TouchService& touches = scene.engine.GetService<TouchService>();
    const int finger = touches.TouchDown({900, kFingerY});
    // The pager sees the finger at x 900 first, so the moves below are measured from there.
    scene.Frame();
    // Each step is 9 px: for page 0.3 the way is 324 px, which takes 36 frames and leaves the
    // finger at x 576. The way is measured from where the pager stands, so it ends on `page` only
    // if it starts on page 0.
    const int frames = static_cast<int>(std::lround(page * kScreenWidth / 9));
    for (int i = 1; i <= frames; ++i) {
        touches.TouchMove(finger, {900 - 9 * static_cast<float>(i), kFingerY});
        scene.Frame();
    }
    return finger;
}

// At a power of 0.9, two fixed frames leave 0.1 × 0.1 = 0.01 of the gap, so one frame of 0.032 has
// to close 0.99 and the correction is 0.09. One and a half frames get half of that, 0.045, and a
// frame no longer than the fixed one gets 0.
TEST(CustomSliderLerpTest, CorrectionMakesALongFrameMoveAsFarAsTheFixedFramesItSpans) {
    struct Case {
        float power, deltaTime, correction;
    };
    for (const Case& c : {Case{0.9f, 0.016f, 0}, Case{0.9f, 0.032f, 0.09f}, Case{0.9f, 0.024f, 0.045f},
                          Case{0.5f, 0.048f, 0.625f}, Case{0.9f, 0.008f, 0}, Case{0.9f, 0, 0}})
        EXPECT_NEAR(CustomSlider::getLerpFPSDelta(c.power, 0.016f, c.deltaTime), c.correction, 1e-6)
            << "power " << c.power << ", frame " << c.deltaTime;
    // An absurd frame still ends, with a finite correction (the factor clamps it to 1).
    const float huge = CustomSlider::getLerpFPSDelta(0.9f, 0.016f, 1e30f);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_GT(huge, 1);
}

// Negative values matter because a position before the first page is below 0. For -0.5 a negative
// zero would pass too, as it compares equal to 0.
TEST(CustomSliderLerpTest, RoundingGoesToTheNearestPageWithTiesToEven) {
    struct Case {
        float value, rounded;
    };
    for (const Case& c : {Case{1.5f, 2}, Case{2.5f, 2}, Case{0.5f, 0}, Case{-0.5f, 0}, Case{-1.5f, -2},
                          Case{0.54f, 1}, Case{0.46f, 0}, Case{3.49f, 3}, Case{-0.51f, -1}})
        EXPECT_EQ(CustomSlider::RoundToEven(c.value), c.rounded) << c.value;
}

struct SpringFrameCase {
    const char* label;
    // Makes a failing case print its label; without this operator GoogleTest would print the raw
    // bytes of the struct.
    friend std::ostream& operator<<(std::ostream& out, const SpringFrameCase& c) { return out << c.label; }
    float deltaTime;
    float factor; // share of the gap the spring closes in that frame
};

struct SpringFrame : PagerScene, ::testing::TestWithParam<SpringFrameCase> {};

TEST_P(SpringFrame, SpringClosesTheFrameRateCompensatedShareOfTheGap) {
    const SpringFrameCase& c = GetParam();
    Build(4);
    Frames(5);
    // The nearest page to 0.3 is 0, so the gap to close is 0.3. A reference frame leaves 0.03 of
    // it and a double frame 0.003.
    slider->pageIndex = 0.3f;
    Frame(c.deltaTime);
    EXPECT_NEAR(slider->pageIndex, 0.3f * (1 - c.factor), 1e-6);
}

// The 0.004 frame expects the full 0.9 as well: the compensation enlarges the step of a long frame
// but does not shrink that of a short one.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SpringFrame,
                         ::testing::Values(SpringFrameCase{"ReferenceFrame", 0.016f, 0.9f},
                                           SpringFrameCase{"DoubleFrame", 0.032f, 0.99f},
                                           SpringFrameCase{"TinyFrame", 0.004f, 0.9f}),
                         Label<SpringFrameCase>);

// A drag and what it should lead to. releasedAt is startPage plus the leftward travel divided by
// the screen width: 72 steps of 9 px are 648 px, or 0.6 of a page.
struct ReleaseCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const ReleaseCase& c) { return out << c.label; }
    int startPage;
    std::vector<float> xs; // finger positions, one a frame; lifted after the last
    float releasedAt;      // page position on release
    Direction released;    // what the last frame of the drag asked for
    float settlesOn;
};

struct DragRelease : PagerScene, ::testing::TestWithParam<ReleaseCase> {};

// Without a flick the release goes to the nearest page. With one it goes to the neighbour in the
// sense of the flick, even after only 0.05 of a page.
TEST_P(DragRelease, SettlesOnThePageTheReleaseAsksFor) {
    const ReleaseCase& c = GetParam();
    Build(4);
    Frames(5);
    slider->gotoPageImmediately(c.startPage);
    Frame();

    TouchService& touches = engine.GetService<TouchService>();
    const int finger = touches.TouchDown({c.xs.front(), kFingerY});
    // This frame fixes the origin of the drag at the first position. Without it the first move
    // would become the origin and the travel would come out one step short.
    Frame();
    for (std::size_t i = 1; i < c.xs.size(); ++i) {
        touches.TouchMove(finger, {c.xs[i], kFingerY});
        Frame();
    }
    // Checked while the finger is still down, because after the lift the spring starts to change
    // the position.
    EXPECT_TRUE(slider->inputWasDetected);
    EXPECT_NEAR(slider->pageIndex, c.releasedAt, 1e-5);
    EXPECT_EQ(slider->direction, c.released);

    touches.TouchUp(finger);
    Settle(*this);
    // Compared exactly, since a settled position is a whole number and not merely close to one.
    EXPECT_EQ(slider->pageIndex, c.settlesOn);
    EXPECT_EQ(slider->direction, Direction::WANTS_UNDEFINED);
    EXPECT_TRUE(PagerActive());
}

// The two speeds lie on either side of the flick limit. In the last row the frame at rest brings
// the smoothed speed down to a tenth of 1.5, so the release counts as a hold and 0.05 rounds back
// to 0.
INSTANTIATE_TEST_SUITE_P(Releases, DragRelease,
                         ::testing::Values(
                             // 9 px a frame is half a page a second: never a flick.
                             ReleaseCase{"SlowDragPastTheMiddleGoesOn", 0, PagerScene::Path(900, -9, 72),
                                         0.6f, Direction::WANTS_HOLD, 1},
                             ReleaseCase{"SlowDragShortOfTheMiddleComesBack", 0,
                                         PagerScene::Path(900, -9, 48), 0.4f, Direction::WANTS_HOLD, 0},
                             // 27 px a frame is 1.5 pages a second.
                             ReleaseCase{"FastLeftwardFlickCommitsToTheNextPage", 0,
                                         PagerScene::Path(900, -27, 2), 0.05f, Direction::WANTS_RIGHT, 1},
                             ReleaseCase{"FastRightwardFlickCommitsToThePreviousPage", 1,
                                         PagerScene::Path(100, 27, 2), 0.95f, Direction::WANTS_LEFT, 0},
                             ReleaseCase{"FlickThatStopsBeforeReleaseFallsBackToRounding",
                                         0,
                                         {900, 873, 846, 846},
                                         0.05f,
                                         Direction::WANTS_HOLD,
                                         0}),
                         Label<ReleaseCase>);

// The three frames give -1.35, -1.5 and -0.15. If the second were smoothed as well, it would give
// -1.485 and the last -0.1485, which the tolerance of 1e-5 tells apart.
TEST_F(CustomSliderTest, SpeedIsSmoothedUnlessItGrowsInTheSameSense) {
    Build(4);
    Frames(5);
    Drag({900, 873, 846, 846});
    // 27 px: -1.5 smoothed from 0 by 0.9; -1.5 again is faster in the same sense, taken as is;
    // then at rest 0 is smoothed from -1.5.
    EXPECT_NEAR(slider->currentRightSpeed, -0.15f, 1e-5);
    EXPECT_NEAR(slider->previewRightSpeed, -0.15f, 1e-5);
}

struct ExitPageCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const ExitPageCase& c) { return out << c.label; }
    bool useExitPage;
    bool useStartExitPage;
    int startPage;
    float step; // px a frame of a fast flick
    bool closes;
    float settlesOn; // when it does not close
};

struct ExitPage : PagerScene, ::testing::TestWithParam<ExitPageCase> {};

// Flicks 54 px outwards from an end page and then looks at the pager after each frame until it
// closes or comes to rest.
TEST_P(ExitPage, FlickPastTheEndClosesOnlyThroughAnExitPage) {
    const ExitPageCase& c = GetParam();
    Build(4, [&](CustomSlider& s) {
        s.useExitPage = c.useExitPage;
        s.useStartExitPage = c.useStartExitPage;
    });
    Frames(5);
    slider->gotoPageImmediately(c.startPage);
    Frame();
    // Drops what the opening show logged, so that the counts below cover only the flick and what
    // follows it.
    journal.clear();

    // While the position is past the last page or before the first, the alpha follows it.
    std::vector<float> alphas;
    // The expected alpha is 4 - p past the last page and 1 - |p| before the first, so 3.05 and
    // -0.05 both give 0.95. Once the pager has closed nothing is compared, because its position is
    // then back at 0.
    const auto look = [&] {
        const float p = slider->pageIndex;
        if (!PagerActive() || !((c.useExitPage && p > 3) || (c.useStartExitPage && p < 0))) return;
        const float fade = p > 3 ? 4 - p : 1 - std::min(std::fabs(p), 1.0f);
        alphas.push_back(slider->canvasGroup->alpha);
        EXPECT_NEAR(slider->canvasGroup->alpha, std::clamp(fade, 0.0f, 1.0f), 1e-5) << "at " << p;
        EXPECT_NEAR(otherGroup->alpha, 1 - slider->canvasGroup->alpha, 1e-5);
    };
    Drag(Path(540, c.step, 2));
    look();
    // The direction returns to WANTS_UNDEFINED when a pager that stays open has settled, which
    // ends the loop. The limit of 300 frames keeps a pager that never settles from hanging the
    // test.
    for (int i = 0; i < 300 && PagerActive() && slider->direction != Direction::WANTS_UNDEFINED; ++i) {
        Frame();
        look();
    }

    if (c.closes) {
        EXPECT_FALSE(PagerActive());
        EXPECT_FALSE(alphas.empty());
        // Read backwards the values must be in rising order, so forwards they fall or stay equal
        // from one frame to the next.
        EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend())) << "the fade only falls";
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back(), "OnEndHide");
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnEndHide"), 1);
        EXPECT_EQ(slider->pageIndex, 0) << "closing puts the position back";
        EXPECT_EQ(engine.GetService<SettingsStore>().GetInt("not_first_launch"), 1);
    } else {
        EXPECT_TRUE(PagerActive());
        EXPECT_TRUE(alphas.empty());
        // Only the rows that stay open read settlesOn; the 0 in the closing rows is not used.
        EXPECT_EQ(slider->pageIndex, c.settlesOn);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnEndHide"), 0);
        EXPECT_FALSE(engine.GetService<SettingsStore>().HasKey("not_first_launch"));
    }
}

// The pages are 0 to 3, so the exit page after the last has index 4, where the fade 4 - p reaches
// 0, and the one before the first has index -1.
INSTANTIATE_TEST_SUITE_P(VirtualPages, ExitPage,
                         ::testing::Values(ExitPageCase{"ExitPageAfterTheLast", true, false, 3, -27, true, 0},
                                           ExitPageCase{"NoExitPage", false, false, 3, -27, false, 3},
                                           ExitPageCase{"StartExitPageBeforeTheFirst", false, true, 0, 27,
                                                        true, 0},
                                           ExitPageCase{"NoStartExitPage", false, false, 0, 27, false, 0}),
                         Label<ExitPageCase>);

// A quarter of the screen takes the position from 3 to 3.25, which makes the fade 4 - 3.25 = 0.75.
// The finger is not lifted in this test, and the pager stays open at this partial fade.
TEST_F(CustomSliderTest, DraggingTowardsTheExitPageFadesThePagerAsTheFingerGoes) {
    Build(4);
    Frames(5);
    slider->gotoPageImmediately(3);
    Frame();
    TouchService& touches = engine.GetService<TouchService>();
    const int finger = touches.TouchDown({900, kFingerY});
    Frame();
    touches.TouchMove(finger, {900 - 0.25f * kScreenWidth, kFingerY});
    Frame();
    EXPECT_NEAR(slider->pageIndex, 3.25f, 1e-5);
    EXPECT_NEAR(slider->showEffectValue, 0.75f, 1e-5);
    Frame(); // the next frame's fade step shows it
    EXPECT_NEAR(slider->canvasGroup->alpha, 0.75f, 1e-5);
    EXPECT_TRUE(PagerActive());
}

TEST_F(CustomSliderTest, PageLocksBoundTheMagnet) {
    Build(6);
    Frames(5);
    // Sets the lower and the upper bound together, so the magnet's target of 4 is brought back to
    // 2.
    slider->lockPage(2);
    slider->gotoPage(4);
    Settle(*this);
    EXPECT_EQ(slider->magnitPage, 2);
    EXPECT_EQ(slider->pageIndex, 2);

    // Locks outside 0..n bound nothing; the spring clamps a target past the end.
    slider->lockMinPage(-1);
    slider->lockMaxPage(7);
    // With six pages the exit page has index 6, and that is where a target of 9 ends up.
    slider->gotoPage(9);
    Frames(40);
    EXPECT_FALSE(PagerActive()) << "pulled past the last page onto the exit page, the pager closes";
}

// Two mechanisms share the way. The magnet carries the position to within 0.01 of page 1 and
// switches itself off, then the spring covers the rest. In between the position is near 1 but not
// equal to it, so the end of the magnet must not be taken for the arrival on the page.
TEST_F(CustomSliderTest, MagnetStopsWithinAHundredthAndTheSpringRoundsTheRest) {
    Build(4);
    Frames(5);
    slider->gotoNextPage();
    EXPECT_TRUE(slider->useMagnit);
    EXPECT_EQ(slider->magnitPage, 1);
    int frames = 0;
    while (slider->useMagnit && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_LT(std::fabs(slider->pageIndex - 1), 0.01f);
    EXPECT_NE(slider->pageIndex, 1) << "the magnet does not snap";
    Settle(*this);
    EXPECT_EQ(slider->pageIndex, 1);
}

TEST_F(CustomSliderTest, AFingerCancelsTheMagnetOnlyWithAFlickOnADevice) {
    Build(4);
    Frames(5);
    slider->gotoPage(3);
    TouchService& touches = engine.GetService<TouchService>();
    const int finger = touches.TouchDown({900, kFingerY});
    Frame();
    // These 9 px in one frame are half a page a second, below a flick. The 41 px of the next move
    // are about 2.3 pages a second, above it.
    touches.TouchMove(finger, {891, kFingerY});
    Frame();
    EXPECT_TRUE(slider->useMagnit) << "a slow drag keeps it";
    touches.TouchMove(finger, {850, kFingerY});
    Frame();
    EXPECT_FALSE(slider->useMagnit);
}

// The editor flag changes the source of input from fingers to the mouse. It also changes the rule
// for the magnet: here a press drops it at once, without the flick that a finger on a device
// needs.
TEST_F(CustomSliderTest, InTheEditorTheMouseDragsAndAnyPressCancelsTheMagnet) {
    engine.GetService<EditorEnvironment>().setIsEditor(true);
    Build(4);
    Frames(5);
    // Fingers count for nothing in the editor.
    engine.GetService<TouchService>().TouchDown({900, kFingerY});
    Frames(2);
    EXPECT_FALSE(slider->inputWasDetected);

    slider->gotoPage(3);
    Mouse& mouse = engine.GetService<Mouse>();
    mouse.Press({900, kFingerY});
    // The press drops the magnet before it can pull the pager towards page 3. Otherwise the drag
    // would not start at 0, and the move below would not end at 0.3.
    Frame();
    EXPECT_TRUE(slider->inputWasDetected);
    EXPECT_FALSE(slider->useMagnit);
    mouse.MoveTo({900 - 0.3f * kScreenWidth, kFingerY});
    Frame();
    EXPECT_NEAR(slider->pageIndex, 0.3f, 1e-5);
    EXPECT_EQ(slider->direction, Direction::WANTS_RIGHT) << "a third of the screen in one frame is a flick";
    mouse.Release();
    Settle(*this);
    EXPECT_EQ(slider->pageIndex, 1);
}

// The finger stays down through the lock. If its move to x 100 still counted, the position would
// be 800 / 1080, about 0.74, instead of falling below 0.3.
TEST_F(CustomSliderTest, IgnoringInputEndsADragInThatFrameAndTheSpringSettlesIt) {
    Build(4);
    Frames(5);
    const int finger = SlowDragTo(*this, 0.3f);
    TouchService& touches = engine.GetService<TouchService>();
    ASSERT_TRUE(slider->inputWasDetected);

    slider->setLockInput(true);
    touches.TouchMove(finger, {100, kFingerY});
    Frame();
    EXPECT_FALSE(slider->inputWasDetected);
    EXPECT_LT(slider->pageIndex, 0.3f) << "the spring took over from 0.3";
    Settle(*this);
    EXPECT_EQ(slider->pageIndex, 0);
}

TEST_F(CustomSliderTest, APressOutsideTheHitAreaStartsNothingUntilItSlidesInside) {
    Build(4, [&](CustomSlider& s) {
        RectTransform& area = Rect("Hit area", s.gameObject());
        area.setAnchors({0.5f, 0}, {1, 1}); // the right half
        s.hitTestObject = &area;
    });
    Frames(5);
    TouchService& touches = engine.GetService<TouchService>();
    const int finger = touches.TouchDown({300, kFingerY});
    Frame();
    touches.TouchMove(finger, {250, kFingerY});
    Frame();
    EXPECT_FALSE(slider->inputWasDetected);
    EXPECT_EQ(slider->pageIndex, 0);

    touches.TouchMove(finger, {600, kFingerY});
    Frame();
    EXPECT_TRUE(slider->inputWasDetected);
    EXPECT_EQ(slider->inputWasDetectedPosition, (Vector2{600, kFingerY}));
    EXPECT_EQ(slider->pageIndex, 0) << "the drag begins where the finger entered";
    // At x 492 the finger is left of the area, which begins at 540, and the drag still goes on:
    // the area limits where a drag may begin, not where it may lead. The 0.1 is measured from the
    // entry at 600, not from the press at 300.
    touches.TouchMove(finger, {600 - 108, kFingerY});
    Frame();
    EXPECT_NEAR(slider->pageIndex, 0.1f, 1e-5);
}

// A second finger works like a lift: the drag ends and the spring takes 0.3 back to 0. Both
// fingers stay down until the end, so the later move of the first is made with two on the screen
// and must not start a drag.
TEST_F(CustomSliderTest, ASecondFingerReleasesTheDragAndTwoFingersNeverStartOne) {
    Build(4);
    Frames(5);
    const int finger = SlowDragTo(*this, 0.3f);
    TouchService& touches = engine.GetService<TouchService>();
    ASSERT_NEAR(slider->pageIndex, 0.3f, 1e-5);
    touches.TouchDown({200, kFingerY});
    Frame();
    EXPECT_FALSE(slider->inputWasDetected);
    Settle(*this);
    EXPECT_EQ(slider->pageIndex, 0);

    touches.TouchMove(finger, {100, kFingerY});
    Frames(3);
    EXPECT_FALSE(slider->inputWasDetected);
    EXPECT_EQ(slider->pageIndex, 0);
}

// Calls the input methods directly instead of running frames, so that no spring or magnet step
// changes the position between the drag and the checks.
TEST_F(CustomSliderTest, TheOlderInputInterfaceDrivesTheSameSteps) {
    Build(4);
    Frames(5);
    TouchService& touches = engine.GetService<TouchService>();
    // The older interface sees fingers even with tracking off.
    touches.DisableTracking();
    const int finger = touches.TouchDown({900, kFingerY});
    slider->UpdateInputLegacy();
    touches.TouchMove(finger, {900 - 0.4f * kScreenWidth, kFingerY});
    slider->UpdateInputLegacy();
    EXPECT_TRUE(slider->inputWasDetected);
    EXPECT_NEAR(slider->pageIndex, 0.4f, 1e-5);
    // Both input methods work on the same drag state, so this call can end the drag that the other
    // one began.
    slider->UpdateInput();
    EXPECT_FALSE(slider->inputWasDetected) << "the touch service reports nothing untracked";
}

// Page i belongs at i minus the position, counted in pitches: at 1.3, page 0 is at -1.3 and page 2
// at 0.7.
struct LayoutCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.label; }
    float position;
    std::vector<bool> active; // pages 0..4
    std::vector<float> xs;    // anchored x of each page, in pitches
    int litDot;               // of three dots
};

struct Layout : PagerScene, ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesThePagesInViewAndLightsTheNearestDot) {
    const LayoutCase& c = GetParam();
    Build(5, {}, 3);
    Frames(5);
    slider->pageIndex = c.position;
    // Laid out with no frame after the position is set, because the spring would pull 1.3 towards
    // page 1 first.
    slider->updateLayout();
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(slider->pages[i]->gameObject().activeSelf(), c.active[i]) << "page " << i;
        EXPECT_NEAR(slider->pages[i]->anchoredPosition3D().x, c.xs[i] * kScreenWidth, 1e-2) << "page " << i;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slider->dots[static_cast<std::size_t>(i)]->isOn(), i == c.litDot) << "dot " << i;
}

// At 2.005 the page that is 0.995 of a pitch away is already hidden. The dot follows the rounded
// position, held to the last dot: 2.6 rounds to 3 and lights dot 2. At 5 the last page is a whole
// pitch away, so no page shows.
INSTANTIATE_TEST_SUITE_P(
    Positions, Layout,
    ::testing::Values(
        LayoutCase{
            "BetweenTwoPages", 1.3f, {false, true, true, false, false}, {-1.3f, -0.3f, 0.7f, 1.7f, 2.7f}, 1},
        LayoutCase{"DotsClampToTheLastDot",
                   2.6f,
                   {false, false, true, true, false},
                   {-2.6f, -1.6f, -0.6f, 0.4f, 1.4f},
                   2},
        LayoutCase{"NearlyWholeShowsOnePage",
                   2.005f,
                   {false, false, true, false, false},
                   {-2.005f, -1.005f, -0.005f, 0.995f, 1.995f},
                   2},
        LayoutCase{
            "HalfwayTiesToEven", 0.5f, {true, true, false, false, false}, {-0.5f, 0.5f, 1.5f, 2.5f, 3.5f}, 0},
        LayoutCase{"OnTheExitPage", 5, {false, false, false, false, false}, {-5, -4, -3, -2, -1}, 2}),
    Label<LayoutCase>);

// An empty entry is passed over but keeps its index, so page 2 still lies two pitches from page 0.
TEST_F(CustomSliderTest, LayoutSkipsEmptyPagesTakesItsOwnWidthAndRunsOnUpdate) {
    Build(3, [&](CustomSlider& s) {
        s.pages[1] = nullptr;
        s.pageIndex = 0;
    });
    // Added after the opening frames, so their layouts are not counted and the single update below
    // comes from gotoPageImmediately.
    slider->OnUpdate.AddListener([this] { journal.push_back("OnUpdate"); });
    const auto updates = [this] { return std::count(journal.begin(), journal.end(), "OnUpdate"); };
    ASSERT_TRUE(slider->widthPageObject);
    EXPECT_EQ(slider->widthPageObject.get(), slider->gameObject().GetComponent<RectTransform>());

    slider->widthPageObject = &Rect("Pitch", *canvas);
    // With both anchors in one point the size delta is the whole width. The pitch is therefore
    // 500, and page 0 goes to (0 - 2) × 500 = -1000.
    slider->widthPageObject->setAnchors({0, 0}, {0, 0});
    slider->widthPageObject->setSizeDelta({500, 10});
    slider->gotoPageImmediately(2);
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(slider->pages[0]->anchoredPosition3D(), (Vector3{-1000, 0, 0}));
    EXPECT_EQ(slider->pages[2]->anchoredPosition3D(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(slider->pages[2]->gameObject().activeSelf());
    Frame();
    EXPECT_EQ(updates(), 1) << "no layout while the position rests";
}

} // namespace
