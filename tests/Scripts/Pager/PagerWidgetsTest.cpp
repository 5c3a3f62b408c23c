/*
 * Checks components that follow a pager's position or act on it, and a logo fill that needs no
 * pager. The pager tests write pageIndex directly, tick one frame and compare what the component
 * made of that position. PagemanagerTest builds on the same fixture and adds a button with labels,
 * while TweenFillTest takes only the scene and times its tween by ticking frames of 0.1 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PagerScene.h"
#include "Scripts/Pagemanager.h"
#include "Scripts/Paralax.h"
#include "Scripts/SliderWatcher.h"
#include "Scripts/TweenFill.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"

using namespace PagerTesting;
using ::testing::ElementsAre;
using Zelvane::Calendar::Pagemanager;
using Zelvane::Calendar::Paralax;
using Zelvane::Calendar::SliderWatcher;
using Zelvane::Calendar::TweenFill;

namespace {

// The widgets read a pager that stays where a test puts it: an inactive one,
// whose own frame step does not move it.
struct PagerWidgetsTest : PagerScene, ::testing::Test {
    // Four pages, so indices 0 to 3, with no dots and left inactive.
    PagerWidgetsTest() { Build(4, {}, 0, false); }

    // Builds a watcher on the test's pager and a fresh group. `configure` runs after the defaults
    // are assigned and before activation, so a test can replace any of them, even set the group to
    // null.
    SliderWatcher& Watcher(const std::function<void(SliderWatcher&)>& configure = {}) {
        SceneObject& object = engine.scene().CreateObject("Watcher", canvas, false);
        SliderWatcher& watcher = object.AddComponent<SliderWatcher>();
        watched = &engine.scene().CreateObject("Watched", canvas).AddComponent<GroupFader>();
        watcher.slider = slider;
        watcher.group = watched;
        if (configure) configure(watcher);
        object.SetActive(true);
        return watcher;
    }

    // Needs the pager to be inactive, since an active one could move pageIndex during the same
    // tick.
    void At(float position) {
        slider->pageIndex = position;
        Frame();
    }

    GroupFader* watched = nullptr;
};

TEST_F(PagerWidgetsTest, WatcherFadesItsGroupOverTheWindowOfPositions) {
    struct Case {
        float position, alpha;
        bool blocksRaycasts;
    };
    // The default window runs from -0.1 to 0.2 with its centre at 0. Alpha climbs over the first
    // 0.1 and falls over the last 0.2, so -0.05 gives 0.5 and 0.15 gives 0.05 / 0.2 = 0.25.
    // Raycasts are blocked wherever alpha is above zero, and both edges count as hidden.
    Watcher();
    for (const Case& c :
         {Case{-0.2f, 0, false}, Case{-0.1f, 0, false}, Case{-0.05f, 0.5f, true}, Case{0, 1, true},
          Case{0.1f, 0.5f, true}, Case{0.15f, 0.25f, true}, Case{0.2f, 0, false}, Case{3, 0, false}}) {
        At(c.position);
        EXPECT_NEAR(watched->alpha, c.alpha, 1e-5) << "at " << c.position;
        EXPECT_EQ(watched->blocksRaycasts, c.blocksRaycasts) << "at " << c.position;
    }
}

TEST_F(PagerWidgetsTest, WatcherWithAPlateauHoldsFullAlphaBetweenItsCentres) {
    struct Case {
        float position, alpha;
    };
    // Alpha rises from 0.5 to 1, holds until 2 and falls to 3. Position 0.75 is half-way up the
    // first slope and 2.5 half-way down the second, so both give 0.5.
    Watcher([](SliderWatcher& w) {
        w.minPageIndex = 0.5f;
        w.centerPageIndex = 1;
        w.centerPageIndex2 = 2;
        w.maxPageIndex = 3;
    });
    for (const Case& c :
         {Case{0.75f, 0.5f}, Case{1, 1}, Case{1.5f, 1}, Case{2, 1}, Case{2.5f, 0.5f}, Case{3, 0}}) {
        At(c.position);
        EXPECT_NEAR(watched->alpha, c.alpha, 1e-5) << "at " << c.position;
    }
}

TEST_F(PagerWidgetsTest, WatcherWithAnInvertedWindowKeepsItsGroupHidden) {
    SliderWatcher& watcher = Watcher([](SliderWatcher& w) {
        w.minPageIndex = 2;
        w.maxPageIndex = 1;
        w.centerPageIndex = 1.5f;
    });
    for (const float position : {1.5f, 2.0f, 2.5f}) {
        At(position);
        EXPECT_EQ(watched->alpha, 0) << "at " << position;
    }
    // The watcher corrects its own fields: the maximum is raised to the minimum of 2 and the
    // centre is moved to 2 as well. The window is then empty, so even the authored centre of 1.5
    // stays hidden.
    EXPECT_EQ(watcher.maxPageIndex, 2);
    EXPECT_EQ(watcher.centerPageIndex, 2);
}

TEST_F(PagerWidgetsTest, WatcherCanSwitchItsGroupsObjectAndTakesItsOwnGroupWhenUnset) {
    Watcher([](SliderWatcher& w) { w.useSetActive = true; });
    // Position 1 lies beyond the default window's end at 0.2, so the group's object is switched
    // off. The watcher sits on another object, keeps running and can switch it on again.
    At(1);
    EXPECT_FALSE(watched->gameObject().activeSelf());
    At(0);
    EXPECT_TRUE(watched->gameObject().activeSelf());

    // Its own group: leaving the window switches the watcher off with it.
    SceneObject& own = engine.scene().CreateObject("Own", canvas, false);
    GroupFader& ownGroup = own.AddComponent<GroupFader>();
    SliderWatcher& watcher = own.AddComponent<SliderWatcher>();
    watcher.slider = slider;
    watcher.useSetActive = true;
    own.SetActive(true);
    At(0);
    // With no group assigned, the watcher has picked up the fader on its own object.
    EXPECT_EQ(watcher.group.get(), &ownGroup);
    At(1);
    EXPECT_FALSE(own.activeSelf());
    At(0);
    EXPECT_FALSE(own.activeSelf()) << "nothing shows it again";
}

TEST_F(PagerWidgetsTest, WatcherWithoutAGroupSwitchesItselfOff) {
    // The watcher's object carries no fader of its own either, so there is nothing to fall back on
    // and the component disables itself.
    SliderWatcher& watcher = Watcher([](SliderWatcher& w) { w.group = nullptr; });
    At(0);
    EXPECT_FALSE(watcher.enabled());
}

TEST_F(PagerWidgetsTest, ParalaxSlidesBothImagesByATenthOfTheirWidthOverThePages) {
    SceneObject& holder = engine.scene().CreateObject("Onboarding", canvas);
    SceneObject& object = engine.scene().CreateObject("Paralax", &holder, false);
    Paralax& paralax = object.AddComponent<Paralax>();
    paralax.mainSlider = slider;
    RectTransform& first = Rect("Back", *canvas);
    RectTransform& second = Rect("Front", *canvas);
    for (RectTransform* image : {&first, &second}) {
        // Rect() stretches an image over its parent. With both anchors on one point the size delta
        // is the actual size, so the width is 800 and a tenth of it is 80.
        image->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        image->setSizeDelta({800, 300});
        image->setAnchoredPosition({0, 25});
    }
    paralax.paralaxImage = &first;
    paralax.paralaxImage2 = &second;
    object.SetActive(true);

    // From a shared -40 at page 0, the first image goes left to -80 and the second right to 0 by
    // page 2. They drift apart by 40 px each, and y keeps its authored 25.
    At(2);
    EXPECT_EQ(first.anchoredPosition(), (Vector2{-80, 25}));
    EXPECT_EQ(second.anchoredPosition(), (Vector2{0, 25}));
    At(0);
    EXPECT_EQ(first.anchoredPosition(), (Vector2{-40, 25}));
    EXPECT_EQ(second.anchoredPosition(), (Vector2{-40, 25}));

    // Closing the onboarding this way only deactivates: no end of hide, no setting.
    slider->gameObject().SetActive(true);
    // Lets the pager's showing run before the journal is cleared, so an entry found afterwards
    // could only come from closing.
    Frames(3);
    journal.clear();
    paralax.CloseOnBoarding();
    EXPECT_FALSE(slider->gameObject().activeSelf());
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(engine.GetService<SettingsStore>().HasKey("not_first_launch"));
}

struct PagemanagerTest : PagerWidgetsTest {
    PagemanagerTest() {
        SceneObject& button = engine.scene().CreateObject("Start button", canvas, false);
        manager = &button.AddComponent<Pagemanager>();
        manager->cstSLD = slider;
        // Writes to the same journal as the pager's hooks, so a test can check the order of events
        // across both components.
        manager->beforeCloseEvent.AddAuthoredCallback([this] { journal.push_back("beforeCloseEvent"); });
        // An inactive label placed ahead of the real one: the text has to land on the active
        // label, although this one comes first among the children.
        engine.scene().CreateObject("Hidden label", &button, false).AddComponent<UI::RichTextLabel>();
        label = &engine.scene().CreateObject("Label", &button).AddComponent<UI::RichTextLabel>();
        button.SetActive(true);
    }
    Pagemanager* manager = nullptr;
    UI::RichTextLabel* label = nullptr;
};

TEST_F(PagemanagerTest, LabelSaysStartOncePastTheSecondToLastPage) {
    struct Case {
        float position;
        const char* text;
    };
    // With four pages the second to last is index 2, and the text changes only strictly beyond it:
    // 2 keeps the first word and 2.01 shows the second. Going back to 1.5 restores the first.
    for (const Case& c : {Case{0, "Далее"}, Case{2, "Далее"}, Case{2.01f, "Начать"}, Case{3, "Начать"},
                          Case{1.5f, "Далее"}}) {
        At(c.position);
        EXPECT_EQ(label->text(), c.text) << "at " << c.position;
    }
}

TEST_F(PagemanagerTest, NextPageMovesOnOrClosesOnTheLastPage) {
    // Close to the last page but not on it, so the call still moves on, by setting the magnet to
    // page 3, and does not close.
    slider->pageIndex = 2.9f;
    manager->GoNextPage();
    EXPECT_TRUE(slider->useMagnit);
    EXPECT_EQ(slider->magnitPage, 3);
    EXPECT_TRUE(journal.empty());

    // Cleared because the first call set it; still finding it false below shows that closing
    // starts no page move.
    slider->useMagnit = false;
    slider->pageIndex = 3;
    manager->GoNextPage();
    EXPECT_FALSE(slider->useMagnit);
    EXPECT_TRUE(slider->wantsHide);
    // The pager's hide begins before the button's own event runs, and its end is not reached
    // within the call.
    EXPECT_THAT(journal, ElementsAre("OnStartHide", "beforeCloseEvent"));
}

struct TweenFillTest : PagerScene, ::testing::Test {
    // Both logos start at `fill`, and activating the object comes last, once the images, the ease
    // and the event are in place.
    TweenFill& Make(float fill) {
        SceneObject& object = engine.scene().CreateObject("Logo", canvas, false);
        TweenFill& tweenFill = object.AddComponent<TweenFill>();
        first = &engine.scene().CreateObject("Logo 1", &object).AddComponent<UI::Image>();
        second = &engine.scene().CreateObject("Logo 2", &object).AddComponent<UI::Image>();
        first->setFillAmount(fill);
        second->setFillAmount(fill);
        tweenFill.logoImage = first;
        tweenFill.logoImage2 = second;
        tweenFill.easeType = Tweening::Ease::Linear;
        tweenFill.OnCompleteEvent.AddAuthoredCallback([this] { ++completions; });
        object.SetActive(true);
        return tweenFill;
    }
    UI::Image* first = nullptr;
    UI::Image* second = nullptr;
    int completions = 0;
};

TEST_F(TweenFillTest, FillsBothLogosOverThreeSecondsThenRunsItsEventOnce) {
    Make(0);
    // 1.5 s of a three-second linear fill, so both logos stand at 0.5. The 14 frames after that
    // reach 2.9 s, just short of the end.
    Frames(15, 0.1f);
    EXPECT_NEAR(first->fillAmount(), 0.5f, 1e-5);
    EXPECT_NEAR(second->fillAmount(), 0.5f, 1e-5);
    Frames(14, 0.1f);
    EXPECT_EQ(completions, 0);
    Frame(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(first->fillAmount(), 1);
    EXPECT_EQ(second->fillAmount(), 1);
    // Four more seconds, longer than a whole fill, so a tween that repeated would have run its
    // event a second time.
    Frames(40, 0.1f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFillTest, AFullLogoHoldsAndTheEventStillRunsAfterThreeSeconds) {
    // There is nothing left to fill, but the tween still takes its full time: no event after 2.9
    // s, then one in the thirtieth frame.
    Make(1);
    Frames(29, 0.1f);
    EXPECT_EQ(first->fillAmount(), 1);
    EXPECT_EQ(completions, 0);
    Frame(0.1f);
    EXPECT_EQ(completions, 1);
}

} // namespace
