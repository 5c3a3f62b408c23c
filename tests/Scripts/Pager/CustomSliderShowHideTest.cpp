/*
 * Drives a pager through its show and hide fades frame by frame and checks the numbers and the
 * order of its hooks. Build already includes the enabling and a first fade step; Frame then
 * advances one more, and the hooks are collected in journal. A step applies the current
 * showEffectValue to alphas and scale, then moves it towards its target by the fraction showSpeed,
 * so the picture trails the value by one frame. Parameterised tests cover the ways of closing a
 * pager and the page commands, and the last tests cover the show at start-up.
 */
#include <algorithm>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PagerScene.h"
#include "platform/storage/FileSystem.h"

using namespace PagerTesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct CustomSliderShowTest : PagerScene, ::testing::Test {
    // Compares whole entries, so "Second OnStartShow" does not count as "OnStartShow".
    int Count(const std::string& hook) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), hook));
    }
    float Scale() const { return slider->transform().localScale().x; }
    // Starts out true so that the test fails if the hook that writes it never runs.
    bool closedWhileActive = true;
};

template <class Case> std::string Label(const ::testing::TestParamInfo<Case>& info) {
    return info.param.label;
}

TEST_F(CustomSliderShowTest, EnablingShowsThePagerWithAFadeThatTrailsByOneFrame) {
    Build(4, [&](CustomSlider& s) {
        s.OnUpdate.AddAuthoredCallback([this] { journal.push_back("OnUpdate"); });
        s.pageIndex = 2;
        s.onEnablePageIndex = 1;
        s.showSpeed = 0.5f;
    });
    // The layout at onEnablePageIndex comes before OnStartShow, then one fade step.
    EXPECT_THAT(journal, ElementsAre("OnUpdate", "OnStartShow"));
    EXPECT_EQ(slider->pageIndex, 1);
    ASSERT_TRUE(slider->canvasGroup) << "the first fade step adds a group fader";
    EXPECT_EQ(slider->canvasGroup.get(), slider->gameObject().GetComponent<GroupFader>());
    // The value starts at 0: the step applies that 0 and then moves it to 0 + (1 - 0) * 0.5 = 0.5.
    // The other group gets 1 minus the alpha, and the scale runs from 1.1 at alpha 0 down to 1 at
    // alpha 1.
    EXPECT_EQ(slider->canvasGroup->alpha, 0);
    EXPECT_EQ(otherGroup->alpha, 1);
    EXPECT_FLOAT_EQ(Scale(), 1.1f);
    EXPECT_EQ(slider->showEffectValue, 0.5f);
    EXPECT_TRUE(engine.GetService<TouchService>().trackingEnabled());

    Frame();
    // Now the 0.5 from the step before is applied, halfway between the scales 1.1 and 1, and the
    // value again covers half of what is left, to 0.75.
    EXPECT_EQ(slider->canvasGroup->alpha, 0.5f);
    EXPECT_EQ(otherGroup->alpha, 0.5f);
    EXPECT_FLOAT_EQ(Scale(), 1.05f);
    EXPECT_EQ(slider->showEffectValue, 0.75f);

    Frames(20);
    EXPECT_EQ(slider->canvasGroup->alpha, 1);
    EXPECT_EQ(otherGroup->alpha, 0);
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(slider->showEffectValue, 1);
    EXPECT_FALSE(slider->wantsShow);
    EXPECT_EQ(Count("OnEndShow"), 1);
}

TEST_F(CustomSliderShowTest, WithTheDefaultsAShowCompletesInTheFirstFrameAfterIt) {
    Build(4);
    // By default the first step takes the value from 0 to 0.9 while the alpha is still 0. The snap
    // in the next frame is applied at once; with the usual lag the alpha would be 0.9 there.
    EXPECT_NEAR(slider->canvasGroup->alpha, 0, 1e-6);
    Frame();
    // 0.99 is within the threshold of 1: it snaps there and the show ends.
    EXPECT_EQ(slider->canvasGroup->alpha, 1);
    EXPECT_EQ(Count("OnEndShow"), 1);
    Frames(5);
    EXPECT_EQ(Count("OnEndShow"), 1);
}

TEST_F(CustomSliderShowTest, WithoutScalingOnlyTheAlphasMove) {
    Build(4, [](CustomSlider& s) { s.useShowScaling = false; });
    Frames(3);
    EXPECT_EQ(slider->canvasGroup->alpha, 1);
    EXPECT_EQ(Scale(), 1);
}

TEST_F(CustomSliderShowTest, HidingTwiceStartsOneHideThatClosesThePager) {
    Build(4, [&](CustomSlider& s) {
        s.onEnablePageIndex = 0;
        s.OnEndHide.AddAuthoredCallback([this] { closedWhileActive = PagerActive(); });
    });
    Frames(5);
    slider->gotoPageImmediately(2);
    journal.clear();

    slider->hide();
    slider->hide();
    EXPECT_THAT(journal, ElementsAre("OnStartHide"));
    EXPECT_EQ(slider->showEffectValueTarget, 0);

    // The value falls from 1 to 0.1 and then 0.01, so the hide is over by the third frame.
    Frames(3);
    EXPECT_FALSE(PagerActive());
    EXPECT_THAT(journal, ElementsAre("OnStartHide", "OnEndHide"));
    EXPECT_FALSE(closedWhileActive) << "OnEndHide runs after the deactivation";
    EXPECT_EQ(slider->canvasGroup->alpha, 0);
    EXPECT_EQ(otherGroup->alpha, 1);
    EXPECT_FLOAT_EQ(Scale(), 1.1f);
    // The disabling reset.
    EXPECT_EQ(slider->pageIndex, 0);
    EXPECT_EQ(slider->showEffectValue, 0);
    EXPECT_EQ(slider->direction, Direction::WANTS_UNDEFINED);
    EXPECT_FALSE(slider->wantsHide);
    EXPECT_FALSE(slider->wantsShow);
}

TEST_F(CustomSliderShowTest, ASecondShowDuringAShowOnlyClearsTheLocksAndCopiesTheRealtimeFlag) {
    Build(4);
    slider->lockPage(2);
    slider->useRealtimeShow = false;
    slider->Show();
    EXPECT_EQ(slider->lockPageMinIndex, -10);
    EXPECT_EQ(slider->lockPageMaxIndex, -10);
    EXPECT_FALSE(slider->useRealtimeInShowing);
    EXPECT_EQ(Count("OnStartShow"), 1);
    // The step in Build left 0.9; another would bring it to 0.99, close enough to snap to 1.
    EXPECT_NEAR(slider->showEffectValue, 0.9f, 1e-6) << "no second fade step";
}

TEST_F(CustomSliderShowTest, ShowingOnTheLastPageOfAPagerWithAnExitPageNeverEndsTheShow) {
    // Page 3 is the last of the four. The fade itself runs to its end there, but wantsShow stays
    // set and OnEndShow does not come.
    Build(4, [](CustomSlider& s) { s.onEnablePageIndex = 3; });
    Frames(10);
    EXPECT_EQ(slider->canvasGroup->alpha, 1);
    EXPECT_EQ(slider->showEffectValue, 1);
    EXPECT_TRUE(slider->wantsShow);
    EXPECT_EQ(Count("OnEndShow"), 0);
}

TEST_F(CustomSliderShowTest, AHideDuringAShowReversesFromTheCurrentValueAndAShowDuringAHideRestarts) {
    Build(4);
    // This only turns the target round; the step comes with the frame: 0.9 - 0.9 * 0.9 = 0.09.
    slider->hide();
    Frame();
    EXPECT_NEAR(slider->showEffectValue, 0.09f, 1e-6) << "0.9 faded back by 0.9 of the way";
    EXPECT_TRUE(PagerActive());

    slider->gotoPageImmediately(2);
    // Show starts over with the page and the hook but keeps the fade value: its own step applies
    // 0.09 and moves the value on to 0.909, from where the next frame gets to 0.9909 and snaps.
    slider->Show();
    EXPECT_EQ(slider->pageIndex, 0);
    EXPECT_EQ(Count("OnStartShow"), 2);
    EXPECT_NEAR(slider->canvasGroup->alpha, 0.09f, 1e-6);
    Frames(3);
    EXPECT_TRUE(PagerActive());
    EXPECT_EQ(slider->canvasGroup->alpha, 1);
}

TEST_F(CustomSliderShowTest, CompletingAShowJumpsToFullAlphaWithoutOnEndShow) {
    Build(4, [](CustomSlider& s) { s.alphaAmplifier = 0.5f; });
    slider->completeShowOrHide();
    // Full alpha is scaled by the amplifier, 1 * 0.5, and the other group gets 1 - 0.5.
    EXPECT_EQ(slider->canvasGroup->alpha, 0.5f);
    EXPECT_EQ(otherGroup->alpha, 0.5f);
    EXPECT_EQ(slider->showEffectValue, 1);
    EXPECT_FALSE(slider->wantsShow);
    Frames(3);
    EXPECT_EQ(Count("OnEndShow"), 0);
    slider->completeShowOrHide(); // nothing under way
    EXPECT_TRUE(PagerActive());
}

TEST_F(CustomSliderShowTest, ChangingTheAlphaAmplifierReappliesTheFadeAndEndsTheShowAgain) {
    Build(4);
    Frames(5);
    ASSERT_EQ(Count("OnEndShow"), 1);
    // No show is under way here; the changed factor alone makes the next frame apply the fade
    // again, and OnEndShow runs once more with it.
    slider->alphaAmplifier = 0.5f;
    Frame();
    EXPECT_EQ(slider->canvasGroup->alpha, 0.5f);
    EXPECT_EQ(otherGroup->alpha, 0.5f);
    EXPECT_EQ(Count("OnEndShow"), 2);
    Frames(3);
    EXPECT_EQ(Count("OnEndShow"), 2);
}

struct CloseCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.label; }
    bool mainSlider;
    // Only sets the closing going; the test then runs frames until the pager is inactive, which
    // after a completed hide may need none.
    std::function<void(PagerScene&)> close;
};

struct Closing : PagerScene, ::testing::TestWithParam<CloseCase> {};

TEST_P(Closing, TheOnboardingPagerRecordsThatTheFirstLaunchIsOver) {
    const CloseCase& c = GetParam();
    Build(4, [&](CustomSlider& s) { s.mainSlider = c.mainSlider; });
    Frames(5);
    std::vector<std::pair<std::string, int>> written;
    engine.GetService<SettingsStore>().written.Subscribe(
        [&](const std::string& key, int value) { written.emplace_back(key, value); });

    c.close(*this);
    // The ways take different numbers of frames, so this stops as soon as the pager is inactive.
    // The limit of 100 keeps one that never closes from hanging the test.
    for (int i = 0; i < 100 && PagerActive(); ++i) Frame();
    ASSERT_FALSE(PagerActive());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnEndHide"), 1);

    const std::string file = engine.GetService<SettingsStore>().path();
    if (!c.mainSlider) {
        EXPECT_THAT(written, IsEmpty());
        EXPECT_FALSE(FileSystem::FileExists(file));
        return;
    }
    EXPECT_THAT(written, ElementsAre(std::pair<std::string, int>{"not_first_launch", 1}));
    // The file is read while the engine is still alive, so the value has to be saved by the
    // closing, not at shutdown.
    EXPECT_EQ(FileSystem::ReadAllText(file), "not_first_launch=1\n");
    // A later launch reads it back (from a copy: this launch still holds its data folder).
    TemporaryFolder later;
    std::filesystem::copy(dataFolder.path(), later.path());
    Engine relaunched;
    relaunched.log().setEchoToStderr(false);
    relaunched.GetService<Storage>().setDataFolder(later.path());
    EXPECT_EQ(relaunched.GetService<SettingsStore>().GetInt("not_first_launch"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, Closing,
                         ::testing::Values(CloseCase{"Hide", true, [](PagerScene& s) { s.slider->hide(); }},
                                           CloseCase{"ExitPage", true,
                                                     [](PagerScene& s) {
                                                         // Page 3 is the last one; the target 4 lies one past
                                                         // it and makes the pager leave by its end.
                                                         s.slider->gotoPageImmediately(3);
                                                         s.slider->gotoPage(4);
                                                     }},
                                           CloseCase{"CompleteAHide", true,
                                                     [](PagerScene& s) {
                                                         s.slider->hide();
                                                         // A completed hide does run its end hook, unlike a
                                                         // completed show: the test asks for exactly one
                                                         // OnEndHide in each case.
                                                         s.slider->completeShowOrHide();
                                                     }},
                                           CloseCase{"NotTheOnboardingPager", false,
                                                     [](PagerScene& s) { s.slider->hide(); }}),
                         Label<CloseCase>);

TEST_F(CustomSliderShowTest, AClosingPagerShowsTheNextOneAsItsLastAct) {
    // Built first because the configuration of the other pager needs its address.
    CustomSlider& second = Build(
        3, [](CustomSlider& s) { s.mainSlider = false; }, 0, false, "Second");
    CustomSlider& first = Build(4, [&](CustomSlider& s) { s.nextSlider = &second; });
    engine.GetService<SettingsStore>().written.Subscribe(
        [&](const std::string& key, int) { journal.push_back("written " + key); });
    Frames(5);
    journal.clear();

    first.hide();
    Frames(3);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_THAT(journal,
                ElementsAre("OnStartHide", "OnEndHide", "written not_first_launch", "Second OnStartShow"));
    EXPECT_TRUE(second.wantsShow);

    // Without closing: showNextSlider only shows the next pager.
    second.setNextSlider(&first);
    second.showNextSlider();
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf());
    second.discardNextSlider();
    EXPECT_FALSE(second.nextSlider);
}

struct CommandCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const CommandCase& c) { return out << c.label; }
    float position;
    std::function<void(CustomSlider&)> command;
    // Compared only where quits is false.
    float magnitPage;
    bool quits;
};

struct PageCommand : PagerScene, ::testing::TestWithParam<CommandCase> {};

TEST_P(PageCommand, SetsTheMagnetTargetOrQuits) {
    const CommandCase& c = GetParam();
    Build(4);
    Frames(5);
    // No frame runs between here and the checks, so they see what the command itself set.
    slider->pageIndex = c.position;
    c.command(*slider);
    EXPECT_EQ(engine.quitRequested(), c.quits);
    EXPECT_EQ(slider->useMagnit, !c.quits);
    if (!c.quits) {
        EXPECT_EQ(slider->magnitPage, c.magnitPage);
    }
}

// Position 0.4 still counts as the first page, so going back quits, while 0.6 is far enough along
// to go back to page 0. The next page from 1.5 is 2, not 3. The next and previous commands stop at
// the ends, 3 and 0, but gotoPage passes 7 through although there are four pages.
INSTANTIATE_TEST_SUITE_P(
    Commands, PageCommand,
    ::testing::Values(
        CommandCase{"BackOrExitQuitsOnTheFirstPage", 0.4f, [](CustomSlider& s) { s.previewPageOrExit(); }, 0,
                    true},
        CommandCase{"BackOrExitGoesBackFromFurther", 0.6f, [](CustomSlider& s) { s.previewPageOrExit(); }, 0,
                    false},
        CommandCase{"NextRoundsTiesToEven", 1.5f, [](CustomSlider& s) { s.gotoNextPage(); }, 2, false},
        CommandCase{"NextStaysOnTheLastPage", 3, [](CustomSlider& s) { s.gotoNextPage(); }, 3, false},
        CommandCase{"PreviousStaysOnTheFirstPage", 0.2f, [](CustomSlider& s) { s.gotoPreviewPage(); }, 0,
                    false},
        CommandCase{"GotoPageIsNotClamped", 0, [](CustomSlider& s) { s.gotoPage(7); }, 7, false}),
    Label<CommandCase>);

TEST_F(CustomSliderShowTest, ThePagerShownOnStartUpWithoutAConfigurationKeepsItsPages) {
    Build(4, [&](CustomSlider& s) {
        s.showOnStartup = true;
        s._linksPage = s.pages[2];
    });
    // Gives the start-up show a lock to clear. With a show already running, Show resets the lock
    // to -10 but starts nothing, hence the single OnStartShow.
    slider->lockPage(1);
    Frame(); // start-up: the show from enabling is still under way
    EXPECT_EQ(slider->pages.size(), 4u);
    EXPECT_EQ(Count("OnStartShow"), 1);
    EXPECT_EQ(slider->lockPageMinIndex, -10);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(CustomSliderShowTest, AStartUpShowAfterTheFirstShowEndedStartsANewOne) {
    Build(4, [&](CustomSlider& s) {
        s.showOnStartup = true;
        s.onEnablePageIndex = 1;
    });
    // Ends the show from enabling before the first frame, so the start-up show finds none under
    // way and starts in full: a second OnStartShow, and back from page 2 to onEnablePageIndex, 1.
    slider->completeShowOrHide();
    slider->pageIndex = 2;
    Frame();
    EXPECT_EQ(Count("OnStartShow"), 2);
    EXPECT_EQ(slider->pageIndex, 1);
}

} // namespace
