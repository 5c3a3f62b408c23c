/*
 * Checks how the presenter fills the information panel from a picture and its artist, and how
 * UIController connects found images to it. There are two paths: SetTargetInfo takes a picture
 * record and also shows or hides parts of the panel, while NextTarget looks an id up in a
 * CalendarManager table and writes contents only. The presenter and the panel keep their state
 * between calls, so several tests present twice to see what the second call replaces, clears or
 * leaves. The last group raises OnImageFound and lets the controller drive both.
 */
#include <gtest/gtest.h>

#include "PanelScene.h"
#include "Scripts/AR/TrackedImageContent.h"
#include "Scripts/AR/UIController.h"
#include "Scripts/CalendarManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace InfoPanelTesting;
using Zelvane::Calendar::Data::Artist;
using Zelvane::Calendar::Data::Enums;
using Zelvane::Calendar::Data::Picture;

namespace {

struct ContentManagerTest : ::testing::Test, PanelScene {
    ContentManagerTest() {
        // LastName and Sex are left at their defaults, so anna has an empty last name and counts
        // as Female.
        anna.FirstName = "Anna";
        anna.City = "Kazan";
        anna.Description = "Paints rooftops.";
        anna.Photo = photo;
        anna.SocialMedia[Enums::SocialMedia::Instagram] = "https://instagram.example/anna";
        anna.SocialMedia[Enums::SocialMedia::Vk] = "https://vk.example/anna";
        // The picture stores the artist's address, so a test that edits anna changes what bridge
        // shows at the next SetTargetInfo.
        bridge.Artist = &anna;
        bridge.Headline = "Bridge";
        bridge.Place = "Kremlin embankment";
        bridge.Description = "Evening light.";
    }
    ContentManager& p() { return *presenter; }
    std::string Text(const ContentManager::LabelRef& label) { return label->text(); }
    // The frame is the parent object around the photo, so its flag is read there and not on the
    // photo itself.
    bool FrameShown() { return p().artistPhoto->gameObject().parent()->activeSelf(); }
    bool Shown(const Ref<Image>& image) { return image->gameObject().activeSelf(); }
    bool SocialShown() { return social->gameObject().activeSelf(); }

    SpriteRef photo = std::make_shared<Sprite>(Sprite{"anna", "", 256, 256});
    Artist anna;
    Picture bridge;
};

TEST_F(ContentManagerTest, ShowsAnArtistWithAnEmptyLastNameAsFirstNameAndOneSpace) {
    p().SetTargetInfo(7, bridge);
    EXPECT_EQ(p().currentTargetId(), 7);
    EXPECT_EQ(Text(p().artistName), "Anna ");
    EXPECT_EQ(Text(p().artistCity), "Kazan");
    EXPECT_EQ(Text(p().artistDescription), "Paints rooftops.");
    EXPECT_EQ(Text(p().pictureName), "Bridge");
    EXPECT_EQ(Text(p().picturePlace), "Kremlin embankment");
    EXPECT_EQ(Text(p().pictureDescription), "Evening light.");
    EXPECT_EQ(tweener->artistButtonIcon->sprite, femaleSprite);
    EXPECT_TRUE(FrameShown());
    EXPECT_EQ(p().artistPhoto->sprite, photo);
    EXPECT_TRUE(Shown(tweener->artistButtonFill));
    EXPECT_TRUE(Shown(tweener->pictureButtonFill));
    EXPECT_TRUE(SocialShown());
    EXPECT_EQ(social->url, "https://instagram.example/anna"); // only Instagram is shown
}

TEST_F(ContentManagerTest, AnAristRecordShowsOnlyTheFirstNameAndHidesTheRest) {
    // Presenting a Male artist first leaves a known icon, photo and link behind, so the checks can
    // tell what the Arist record clears from what it keeps.
    anna.Sex = Enums::Sex::Male;
    p().SetTargetInfo(0, bridge);
    Artist studio;
    studio.FirstName = "Studio";
    studio.LastName = "Ignored";
    studio.City = "Ignored";
    studio.Description = "A collective.";
    studio.Photo = photo;
    studio.Sex = Enums::Sex::Arist;
    studio.SocialMedia[Enums::SocialMedia::Instagram] = "https://instagram.example/studio";
    // The copy has headline, place and description filled in, so empty labels afterwards mean they
    // were blanked, not that there was nothing to show.
    Picture work = bridge;
    work.Artist = &studio;

    p().SetTargetInfo(0, work);
    EXPECT_EQ(Text(p().artistName), "Studio");
    EXPECT_EQ(Text(p().artistCity), "");
    EXPECT_EQ(Text(p().artistDescription), "A collective.");
    EXPECT_EQ(Text(p().pictureName), "");
    EXPECT_EQ(Text(p().picturePlace), "");
    EXPECT_EQ(Text(p().pictureDescription), "");
    EXPECT_FALSE(FrameShown());
    EXPECT_EQ(p().artistPhoto->sprite, nullptr);
    EXPECT_FALSE(Shown(tweener->artistButtonFill));
    EXPECT_FALSE(Shown(tweener->pictureButtonFill));
    EXPECT_FALSE(SocialShown());
    // The studio's own link is not written: the button is hidden and still holds the previous
    // artist's url.
    EXPECT_EQ(social->url, "https://instagram.example/anna");
    EXPECT_EQ(tweener->artistButtonIcon->sprite, maleSprite); // kept from the picture before
}

// One row of the link test. When hasKey is false the instagram field is not used. opensSomething
// describes a direct call to UpenUrl, which depends on the url and not on whether the button is
// shown.
struct LinkCase {
    const char* what;
    bool hasKey;
    std::optional<std::string> instagram;
    bool shown;
    std::string url; // the button's url afterwards
    bool opensSomething;
};

// ContentManagerTest already derives from ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class SocialLink : public ContentManagerTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SocialLink, ShowsTheButtonOnlyForAPresentLink) {
    const LinkCase& c = GetParam();
    // A known earlier url separates "left untouched" from "overwritten".
    social->url = "https://earlier.example";
    anna.SocialMedia.clear();
    // A missing key and a key holding null are different table states, yet both must hide the
    // button and leave its url as it was.
    if (c.hasKey) anna.SocialMedia[Enums::SocialMedia::Instagram] = c.instagram;
    p().SetTargetInfo(0, bridge);
    EXPECT_EQ(SocialShown(), c.shown) << c.what;
    EXPECT_EQ(social->url, c.url) << c.what;
    // Called directly, so a hidden button is tried too: it still holds the earlier url and opens
    // that one, while an empty url opens nothing.
    social->UpenUrl();
    EXPECT_EQ(opened.size(), c.opensSomething ? 1u : 0u) << c.what;
    if (c.opensSomething) EXPECT_EQ(opened[0], c.url);
}

// An empty string counts as a present link: the button is shown and its url becomes "", but
// nothing opens. The last row has a query and a space in its link, which must arrive unchanged,
// without escaping.
INSTANTIATE_TEST_SUITE_P(Instagram, SocialLink,
                         ::testing::Values(LinkCase{"null link", true, std::nullopt, false,
                                                    "https://earlier.example", true},
                                           LinkCase{"no Instagram key", false, std::nullopt, false,
                                                    "https://earlier.example", true},
                                           LinkCase{"empty link", true, std::string{}, true, "", false},
                                           LinkCase{"link", true, std::string{"https://i.example/a?b=c d"},
                                                    true, "https://i.example/a?b=c d", true}));

TEST_F(ContentManagerTest, AnArtistWithoutAPhotoHidesTheFrameAndClearsTheSprite) {
    // The first call shows the frame and sets the sprite, so the second has something to hide and
    // clear.
    p().SetTargetInfo(0, bridge);
    anna.Photo = nullptr;
    p().SetTargetInfo(0, bridge);
    EXPECT_FALSE(FrameShown());
    EXPECT_EQ(p().artistPhoto->sprite, nullptr);
}

TEST_F(ContentManagerTest, AnUnknownSexFailsAfterTheArtistTextsAreWritten) {
    p().SetTargetInfo(0, bridge);
    Artist odd;
    odd.FirstName = "Odd";
    odd.LastName = "One";
    odd.City = "Perm";
    // The enumeration has a fixed underlying type, so 2 is a valid value to hold even though no
    // member has that number.
    odd.Sex = static_cast<Enums::Sex>(2);
    odd.SocialMedia[Enums::SocialMedia::Instagram] = "https://instagram.example/odd";
    Picture other;
    other.Artist = &odd;
    other.Headline = "Never shown";

    try {
        p().SetTargetInfo(0, other);
        FAIL() << "no failure";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "sex");
        EXPECT_EQ(error.ActualValue(), "2");
    }
    // These checks trace the order of writes: the artist's texts and the photo frame are done
    // before the sex is examined. The exception comes next, so the picture's texts and the link
    // still belong to bridge.
    EXPECT_EQ(Text(p().artistName), "Odd One");
    EXPECT_EQ(Text(p().artistCity), "Perm");
    EXPECT_FALSE(FrameShown());
    EXPECT_EQ(Text(p().pictureName), "Bridge");
    EXPECT_EQ(social->url, "https://instagram.example/anna");
    EXPECT_FALSE(Shown(tweener->artistButtonFill));
}

TEST_F(ContentManagerTest, APictureWithoutAnArtistFailsBeforeWritingAnything) {
    // The Artist pointer of a new Picture is null, which is what makes the call fail.
    Picture orphan;
    orphan.Headline = "Orphan";
    EXPECT_THROW(p().SetTargetInfo(3, orphan), InvalidOperationException);
    EXPECT_EQ(Text(p().pictureName), "");
    // 34 is the id the fixture starts with. The artist is checked before the new id 3 is stored,
    // so a refused picture leaves the presenter as it was.
    EXPECT_EQ(p().currentTargetId(), 34);
}

TEST_F(ContentManagerTest, TheIdPathReadsTheLegacyTableAndNextTargetCountsOnWithoutBounds) {
    CalendarManager table;
    CalendarManager::Picture entry;
    entry.artistInfo = &anna;
    entry.name = {{"ru", "Мост"}, {"eng", "Bridge"}};
    entry.picturePlace = "Набережная";
    entry.pictureDescription = "Вечер.";
    table.Pictures[35] = entry;
    p().data = &table;
    // An old url on a hidden button shows both halves of this path: the url gets replaced, while
    // the visibility stays as it was.
    social->url = "old";
    social->gameObject().SetActive(false);

    p().NextTarget(); // 34 → 35
    EXPECT_EQ(p().currentTargetId(), 35);
    EXPECT_EQ(Text(p().artistName), "Anna ");
    // The table entry has two titles, and this path picks the one stored under "ru".
    EXPECT_EQ(Text(p().pictureName), "Мост");
    EXPECT_EQ(Text(p().picturePlace), "Набережная");
    EXPECT_EQ(social->url, "https://instagram.example/anna");
    EXPECT_FALSE(SocialShown()); // this path shows and hides nothing
    EXPECT_TRUE(FrameShown());

    // The id is raised before the lookup, so it stays at 36 although the table has no such record;
    // a failed step is not taken back.
    EXPECT_THROW(p().NextTarget(), KeyNotFoundException);
    EXPECT_EQ(p().currentTargetId(), 36);
}

TEST_F(ContentManagerTest, ShowPicturePanelSwitchesToThePicturePageAndExpands) {
    ShowCollapsed();
    p().ShowPicturePanel();
    Wait(0.5f);
    EXPECT_TRUE(tweener->isPanelOpened);
    EXPECT_EQ(tweener->pictureInfoPanel->anchoredPosition().x, 0);
    EXPECT_EQ(tweener->artistInfoPanel->anchoredPosition().x, -3240);
    // The panel is expanded at this point, so hiding has to collapse it as well as lower it, and
    // both flags must end up false.
    p().HideCurrentTarget();
    Wait(1.2f);
    EXPECT_FALSE(tweener->isBottomPanelVisible);
    EXPECT_FALSE(tweener->isPanelOpened);
}

struct UIControllerTest : ContentManagerTest {
    UIControllerTest() {
        content = &engine.scene()
                       .CreateObject("TrackedContent")
                       .AddComponent<Zelvane::Calendar::AR::TrackedImageContent>();
        // Created inactive so that content, ui and context are all set before the controller
        // starts up; SetActive(true) then lets it begin with its references in place.
        SceneObject& glue = engine.scene().CreateObject("UIController", nullptr, false);
        auto& controller = glue.AddComponent<Zelvane::Calendar::AR::UIController>();
        controller.content = content;
        controller.ui = tweener;
        controller.context = presenter;
        glue.SetActive(true);
        // A copy with its own headline, but still pointing at the same artist, anna.
        second = bridge;
        second.Headline = "Tower";
    }
    Zelvane::Calendar::AR::TrackedImageContent* content = nullptr;
    Picture second;
};

TEST_F(UIControllerTest, EachPictureFoundWhileThePanelIsDownAsksForTheSlideUp) {
    content->OnImageFound.Raise(bridge);
    content->OnImageFound.Raise(second);
    // No frame passes between the two raises, so the first slide has not finished and the panel
    // still counts as down for the second. Both slides run and end at the same position, 102.
    EXPECT_EQ(runningTweens(), 2u);
    EXPECT_EQ(Text(p().pictureName), "Tower");
    // The controller presents every found picture under id 0, which replaces the starting id 34.
    EXPECT_EQ(p().currentTargetId(), 0);
    Wait(0.5f);
    EXPECT_EQ(panelY(), 102);
    EXPECT_TRUE(tweener->isBottomPanelVisible);
}

TEST_F(UIControllerTest, APictureMarkedHideInfoEndsWithThePanelDown) {
    second.hideInfo = true;
    content->OnImageFound.Raise(second);
    Wait(0.5f);
    EXPECT_EQ(panelY(), -416);
    EXPECT_FALSE(tweener->isBottomPanelVisible);
    // hideInfo affects the panel only; the texts are still written.
    EXPECT_EQ(Text(p().pictureName), "Tower");
}

TEST_F(UIControllerTest, WhileExpandedANewPictureOnlyReplacesTheTexts) {
    content->OnImageFound.Raise(bridge);
    // Lets the slide up finish before the panel is expanded, and the next wait lets the expansion
    // finish, so that no earlier tween is left to be counted below.
    Wait(0.5f);
    tweener->TurnPanelState(true);
    Wait(1);
    content->OnImageFound.Raise(second);
    EXPECT_EQ(runningTweens(), 0u);
    EXPECT_EQ(Text(p().pictureName), "Tower");
    EXPECT_TRUE(tweener->isPanelOpened);
}

TEST_F(UIControllerTest, AFailingPresentationRequestsNoSlide) {
    Artist odd = anna;
    odd.Sex = static_cast<Enums::Sex>(2);
    second.Artist = &odd;
    // The controller presents the picture before it asks for the slide, so an exception from the
    // presenter skips the slide. It also passes through Raise to the caller.
    EXPECT_THROW(content->OnImageFound.Raise(second), ArgumentOutOfRangeException);
    EXPECT_EQ(runningTweens(), 0u);
}

} // namespace
