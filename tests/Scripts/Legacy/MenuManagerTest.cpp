/*
 * Checks how the menu fills, raises and drops the bottom panel for a picture number, and how it
 * switches its menus and the scanner. Picture data comes from three places: the built-in rows, the
 * legacy table for higher numbers, and a picture file that replaces the top image. A typical test
 * marks the widgets, opens a number, steps frames and compares the texts, sprites and panel
 * height. Failures inside an opening are looked up in the log, because the call itself returns
 * normally.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "LegacyScene.h"

using namespace LegacyTesting;

namespace {

// The test framework constructs a new fixture for each test, so each one starts with its own
// engine, folder and empty log.
struct MenuManagerTest : ::testing::Test, LegacyScene {
    // Marks every widget the panel fills, so a test can tell kept texts from written ones.
    void MarkPanel() {
        // Without the mark, a label the menu never touched could not be told from one it set to an
        // empty text. The English test needs this: descriptions go from "before" to empty, while
        // portraits stay "before".
        for (auto* label :
             {&menu->bottomText, &menu->menu1_MarkerName, &menu->menu1_autor_headline, &menu->menu1_autorName,
              &menu->menu1_description, &menu->menu2_autorName, &menu->menu2_description})
            (*label)->setText("before");
        for (auto* image : {&menu->menu1_topimg, &menu->menu1_portrait_img, &menu->menu2_portrait_img})
            (*image)->sprite = MakeSprite("before");
    }
};

TEST_F(MenuManagerTest, RussianPanelShowsTheBuiltInRowAndEndsWithTheAuthorInTheBar) {
    MarkPanel();
    menu->OpenBottom(5);
    EXPECT_FALSE(menu->Scaner->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    // The bar holds the author in Russian but the title in English, so this label needs its own
    // expectation for each language.
    EXPECT_EQ(text(menu->bottomText), "Художник 5");
    EXPECT_EQ(text(menu->menu1_MarkerName), "Название 5");
    EXPECT_EQ(text(menu->menu1_autor_headline), "Автор:");
    EXPECT_EQ(text(menu->menu1_autorName), "Художник 5");
    EXPECT_EQ(text(menu->menu2_autorName), "Художник 5");
    EXPECT_EQ(text(menu->menu1_description), "Описание 5");
    EXPECT_EQ(text(menu->menu2_description), "Биография 5");
    EXPECT_EQ(spriteName(menu->menu1_portrait_img), "portrait 5");
    EXPECT_EQ(spriteName(menu->menu2_portrait_img), "portrait 5");
    // The picture file is read at once and replaces the image.
    ASSERT_TRUE(menu->menu1_topimg->sprite);
    EXPECT_EQ(menu->menu1_topimg->sprite->name, "m5");
    // The size is that of the file on disk, which shows that the picture was really read and not
    // just named.
    EXPECT_EQ(menu->menu1_topimg->sprite->width, 192);
    EXPECT_EQ(menu->menu1_topimg->sprite->height, 128);
    EXPECT_TRUE(Logged("Picture naming number 5"));
    EXPECT_TRUE(Logged("LoadStreamingAsset i = 5"));

    // Wait rounds up to whole frames: 0.3 / 0.0625 is 4.8, so five frames or 0.3125 s pass. The
    // rise is finished by then and the panel stands at exactly -100.
    Wait(0.3f);
    EXPECT_EQ(panelY(), kPanelY + 200);
    menu->Instagram();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/artists/5"});
}

TEST_F(MenuManagerTest, EnglishPanelShowsEnglishTitleAndNamesEmptyDescriptionsAndKeepsThePortraits) {
    language->ChangeLang("eng");
    MarkPanel();
    menu->OpenBottom(5);
    EXPECT_EQ(text(menu->bottomText), "Title 5");
    EXPECT_EQ(text(menu->menu1_MarkerName), "Title 5");
    EXPECT_EQ(text(menu->menu1_autor_headline), "Author:");
    EXPECT_EQ(text(menu->menu1_autorName), "Painter 5");
    EXPECT_EQ(text(menu->menu2_autorName), "Painter 5");
    EXPECT_EQ(text(menu->menu1_description), "");
    EXPECT_EQ(text(menu->menu2_description), "");
    EXPECT_EQ(spriteName(menu->menu1_portrait_img), "before");
    EXPECT_EQ(spriteName(menu->menu2_portrait_img), "before");
    EXPECT_EQ(spriteName(menu->menu1_topimg), "m5");
}

TEST_F(MenuManagerTest, AnotherLanguageLeavesTheBuiltInTextsAsTheyWere) {
    // With neither "ru" nor "eng" set, a built-in picture writes no text and raises no error. The
    // same language does fail for picture 40, whose name is looked up by language in the legacy
    // table.
    language->system_lang = "de";
    MarkPanel();
    menu->OpenBottom(5);
    for (auto* label :
         {&menu->bottomText, &menu->menu1_MarkerName, &menu->menu1_autor_headline, &menu->menu1_autorName,
          &menu->menu1_description, &menu->menu2_autorName, &menu->menu2_description})
        EXPECT_EQ(text(*label), "before") << (*label)->name();
    EXPECT_EQ(spriteName(menu->menu1_portrait_img), "before");
    EXPECT_EQ(spriteName(menu->menu1_topimg), "m5"); // the picture file does not depend on the language
    Wait(0.3f);
    EXPECT_EQ(panelY(), kPanelY + 200);
}

TEST_F(MenuManagerTest, PictureThirtyHasEmptyDescriptionsAndTakesItsLinkFromTheLegacyTable) {
    // Number 30 lies between the two limits: inside the titles and authors, but past the
    // descriptions and links.
    menu->OpenBottom(30);
    EXPECT_EQ(text(menu->bottomText), "Художник 30");
    EXPECT_EQ(text(menu->menu1_MarkerName), "Название 30");
    EXPECT_EQ(text(menu->menu1_description), "");
    EXPECT_EQ(text(menu->menu2_description), "");
    menu->Instagram();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/legacy/30"});

    // The entry stays and just its link is removed. Instagram then opens nothing and logs no
    // exception, so the count remains at the one address opened before.
    calendar.Pictures[30].artistInstagram.reset();
    menu->Instagram();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(FirstException());
}

TEST_F(MenuManagerTest, PictureFortyComesFromTheLegacyTableAndItsFileReplacesTheAssetImageAFrameLater) {
    MarkPanel();
    menu->OpenBottom(40);
    EXPECT_EQ(text(menu->menu1_MarkerName), "Картина сорок");
    EXPECT_EQ(text(menu->bottomText), "Artist Forty");
    EXPECT_EQ(text(menu->menu1_autor_headline), "Автор:");
    EXPECT_EQ(text(menu->menu1_autorName), "Artist Forty");
    EXPECT_EQ(text(menu->menu2_autorName), "Artist Forty");
    EXPECT_EQ(text(menu->menu1_description), "Picture forty described");
    EXPECT_EQ(text(menu->menu2_description), "Artist forty's life");
    EXPECT_EQ(spriteName(menu->menu1_portrait_img), "photo-40");
    EXPECT_EQ(spriteName(menu->menu2_portrait_img), "photo-40");
    // The built-in pictures have their file image as soon as OpenBottom returns. Here the entry's
    // own image is shown first and the file takes its place during the next frame.
    EXPECT_EQ(spriteName(menu->menu1_topimg), "asset-40");
    Frames(1);
    EXPECT_EQ(spriteName(menu->menu1_topimg), "m40");
    menu->Instagram();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/legacy/40"});
}

TEST_F(MenuManagerTest, PictureFortyWithoutAFileKeepsTheAssetImage) {
    // The fixture has already copied the file, so it is removed before the panel opens. Three
    // frames are more than the single one after which a file that exists would have appeared.
    std::filesystem::remove(assets.path() + "/m40.jpg");
    menu->OpenBottom(40);
    Frames(3);
    EXPECT_EQ(spriteName(menu->menu1_topimg), "asset-40");
    EXPECT_FALSE(FirstException());
}

TEST_F(MenuManagerTest, EnglishPanelAboveTheBuiltInRangeTakesTheAuthorFromTheLegacyEntry) {
    language->ChangeLang("eng");
    MarkPanel();
    menu->OpenBottom(40);
    EXPECT_EQ(text(menu->bottomText), "Picture forty");
    EXPECT_EQ(text(menu->menu1_MarkerName), "Picture forty");
    EXPECT_EQ(text(menu->menu1_autor_headline), "Author:");
    EXPECT_EQ(text(menu->menu1_autorName), "Artist Forty");
    EXPECT_EQ(text(menu->menu2_autorName), "Artist Forty");
    EXPECT_EQ(text(menu->menu1_description), "Picture forty described"); // in any language
    // As with the built-in rows, the portrait is left alone in English, although entry 40 has a
    // photo.
    EXPECT_EQ(spriteName(menu->menu1_portrait_img), "before");
}

// One way to make a lookup in the legacy table fail, with the exact text expected in the log.
struct MissingKey {
    int number;
    const char* language;
    const char* message;
};

class MenuManagerMissingKey : public MenuManagerTest, public ::testing::WithParamInterface<MissingKey> {};

TEST_P(MenuManagerMissingKey, FailsWithKeyNotFoundInTheLogAndThePanelStaysDown) {
    const MissingKey& param = GetParam();
    language->system_lang = param.language;
    // Number 41 has no entry at all, while number 40 has one whose name lacks the language "de".
    // Both end as a logged exception, and the message tells which key was missing.
    menu->OpenBottom(param.number);
    const auto failure = FirstException();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, "KeyNotFoundException");
    EXPECT_EQ(failure->message, param.message);
    // A full second is far longer than the rise takes, so a panel still at -300 was never set
    // moving.
    Wait(1);
    EXPECT_EQ(panelY(), kPanelY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuManagerMissingKey,
    ::testing::Values(MissingKey{41, "ru", "The given key '41' was not present in the dictionary."},
                      MissingKey{40, "de", "The given key 'de' was not present in the dictionary."}));

struct BadPictureFile {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<std::uint8_t> bytes; // none: no file at all
    const char* logged;              // part of the logged error text
};

class MenuManagerBadPictureFile : public MenuManagerTest,
                                  public ::testing::WithParamInterface<BadPictureFile> {};

TEST_P(MenuManagerBadPictureFile, KeepsTheImageShownAndLogsTheError) {
    const BadPictureFile& param = GetParam();
    // An empty list means that no file is written, which is how the "Missing" case differs from a
    // file with unusable content.
    if (!param.bytes.empty()) FileSystem::WriteAllBytes(assets.path() + "/m6.jpg", param.bytes);
    MarkPanel();
    menu->OpenBottom(6);
    Frames(2);
    EXPECT_EQ(spriteName(menu->menu1_topimg), "before");
    const auto line = std::find_if(log.begin(), log.end(), [&](const LogEntry& entry) {
        return entry.message.find(param.logged) != std::string::npos;
    });
    // Must stop the test here, since the next lines read the entry found and the end of the list
    // has none.
    ASSERT_NE(line, log.end());
    // A bad picture is reported as ordinary information, not as an exception, and the rest of the
    // panel is still filled.
    EXPECT_EQ(line->level, LogLevel::Info);
    EXPECT_NE(line->message.find("m6.jpg"), std::string::npos);
    EXPECT_EQ(text(menu->menu1_MarkerName), "Название 6"); // the texts are filled all the same
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuManagerBadPictureFile,
    ::testing::Values(BadPictureFile{"Missing", {}, "m6.jpg"},
                      BadPictureFile{"NotAnImage", {'h', 'e', 'l', 'l', 'o'}, "no JPEG or PNG image"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuManagerTest, ReopeningWithinTheCloseDelayNeverDropsThePanel) {
    menu->OpenBottom(5);
    Wait(0.5f);
    menu->CloseBottom();
    // Rounds up to 15 frames or 0.9375 s, still inside the one-second delay, so the pending drop
    // can be called off by the next opening.
    Wait(0.9f);
    menu->OpenBottom(7);
    float lowest = panelY();
    bool alwaysActive = true;
    // 48 frames are 3 s, past the delay, the drop and the switch-off together. The height is
    // sampled after each frame, because a short dip would be missed by a check at the end.
    for (int frame = 0; frame < 48; ++frame) {
        Frames(1);
        lowest = std::min(lowest, panelY());
        alwaysActive = alwaysActive && panel->activeSelf();
    }
    EXPECT_EQ(lowest, kPanelY + 200);
    EXPECT_TRUE(alwaysActive);
    EXPECT_FALSE(menu->Scaner->activeSelf());
    EXPECT_EQ(text(menu->menu1_MarkerName), "Название 7");
}

TEST_F(MenuManagerTest, ClosingWaitsASecondDropsThePanelAndSwitchesItOffEvenIfReopenedDuringTheDrop) {
    menu->OpenBottom(5);
    Wait(0.5f);
    menu->CloseBottom();
    // 15 frames, one short of the full second. The next single frame completes it, brings the
    // scanner back and starts the drop.
    Wait(1 - kFrame);
    EXPECT_EQ(panelY(), kPanelY + 200); // nothing visible in the first second
    EXPECT_FALSE(menu->Scaner->activeSelf());
    Frames(1);
    EXPECT_TRUE(menu->Scaner->activeSelf());
    Wait(0.3f);
    // The drop ends 200 below the authored place, so from the raised position the panel travels
    // 400 in total, from -100 to -500.
    EXPECT_EQ(panelY(), kPanelY - 200);
    EXPECT_TRUE(panel->activeSelf());

    menu->OpenBottom(8); // the drop has begun: the switch-off still comes 0.51 s after it began
    EXPECT_TRUE(panel->activeSelf());
    // The drop began 0.3125 s ago. Four more frames make 0.5625 s, just past 0.51 s, whereas three
    // would make 0.5 s and leave the panel on.
    Wait(0.25f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(MenuManagerTest, CloseShowsTheSameMenusAsOpen) {
    // The first three values name a menu, while 7 and -1 lie outside the four and must leave all
    // of them hidden.
    for (const int o : {0, 2, 3, 7, -1}) {
        menu->Open(o);
        // This local list holds the menus' flags and hides the fixture's list of opened addresses
        // within the loop.
        std::vector<bool> opened;
        for (const auto& m : menu->menus) opened.push_back(m->activeSelf());
        // For 0 and 2 all menus are switched on, so Close has to hide the others. For 3 all are
        // off, so Close has to show the right one. Without this, a Close that did nothing would
        // pass.
        for (const auto& m : menu->menus) m->SetActive(o % 2 == 0); // scramble before closing
        menu->Close(o);
        std::vector<bool> closed;
        for (const auto& m : menu->menus) closed.push_back(m->activeSelf());
        EXPECT_EQ(closed, opened) << "o = " << o;
        EXPECT_EQ(std::count(closed.begin(), closed.end(), true), o >= 0 && o < 4 ? 1 : 0) << "o = " << o;
    }
    // The loop ended with -1 and no menu shown, so this proves that Close alone brings one up.
    menu->Close(2);
    EXPECT_TRUE(menu->menus[2]->activeSelf());
}

TEST_F(MenuManagerTest, ScannerIsShownForAnyNonZeroValueAndTrackingChangesNothing) {
    for (const auto& [value, shown] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {-3, true}}) {
        menu->Scaner_manager(value);
        EXPECT_EQ(menu->Scaner->activeSelf(), shown) << value;
        menu->Tracking_manager(value);
        EXPECT_EQ(menu->Scaner->activeSelf(), shown) << value;
    }
}

TEST_F(MenuManagerTest, TheFirstFrameFadesTheGradientInAndRecordsTheMenu) {
    // The instance is static and shared by all scenes in the process, so each new scene's first
    // frame has to replace the menu recorded by an earlier test.
    EXPECT_EQ(MenuManager::instance.get(), menu);
    Wait(0.5f);
    EXPECT_FLOAT_EQ(menu->gradient->alpha(), 1);
}

} // namespace
