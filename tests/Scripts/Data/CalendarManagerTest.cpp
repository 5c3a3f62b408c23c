/*
 * Checks the per-id getters of CalendarManager against a table that holds a single record, under
 * id 34. The fixture fills an artist and a record pointing at it; tests then edit the artist, or
 * the record through table.Pictures, to reach their case. Because the record keeps the artist's
 * address, such an edit shows in the next getter call without rebuilding the table. Lookup
 * failures are mostly checked by the text of KeyNotFoundException, which names the key that was
 * not found.
 */
#include "Scripts/CalendarManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Errors.h"

using Zelvane::Calendar::CalendarManager;
using Zelvane::Calendar::Data::Artist;
using Zelvane::Calendar::Data::Enums;
using Zelvane::Platform::KeyNotFoundException;
using Zelvane::Platform::KeyNotFoundMessage;
using Zelvane::Platform::Sprite;

namespace {

// One legacy picture, id 34, by an artist with every field authored.
struct CalendarManagerTest : ::testing::Test {
    CalendarManagerTest() {
        artist.Photo = photo;
        artist.FirstName = "Анна";
        artist.LastName = "Ким";
        artist.City = "Казань";
        artist.Sex = Enums::Sex::Male;
        artist.Description = "Пишет акварелью.";
        artist.SocialMedia[Enums::SocialMedia::Vk] = "https://vk.example/anna";
        artist.SocialMedia[Enums::SocialMedia::Instagram] = "https://instagram.example/anna";

        // Indexing creates the record here. The getters must not do the same for an id they do not
        // find, which the size check in the unknown-id test guards.
        CalendarManager::Picture& record = table.Pictures[34];
        record.artistInfo = &artist;
        record.name["ru"] = "Набережная";
        record.name["eng"] = "Embankment";
        record.picturePlace = "Казань, набережная";
        record.pictureDescription = "Вечер у реки.";
        // The record's own copies differ from the artist's: the getters read the artist.
        record.artistName = "А. Ким";
        record.artistCity = "Москва";
        record.sex = Enums::Sex::Female;
    }

    std::shared_ptr<const Sprite> photo = std::make_shared<const Sprite>(Sprite{.name = "anna"});
    // The record in table stores this member's address, so artist is declared before table and is
    // destroyed after it.
    Artist artist;
    CalendarManager table;
};

TEST_F(CalendarManagerTest, GettersReadTheRecordAndItsArtist) {
    EXPECT_EQ(table.GetArtistPhoto(34), photo);
    EXPECT_EQ(table.GetArtistName(34), "Анна Ким");
    EXPECT_EQ(table.GetArtistCity(34), "Казань");
    EXPECT_EQ(table.GetArtistDescription(34), "Пишет акварелью.");
    EXPECT_EQ(table.GetArtistInstagram(34), "https://instagram.example/anna");
    EXPECT_EQ(table.GetArtistSex(34), Enums::Sex::Male);
    EXPECT_EQ(table.GetPicturePlace(34), "Казань, набережная");
    EXPECT_EQ(table.GetPictureDescription(34), "Вечер у реки.");
    EXPECT_EQ(table.GetPictureName(34, "ru"), "Набережная");
    EXPECT_EQ(table.GetPictureName(34, "eng"), "Embankment");
}

TEST_F(CalendarManagerTest, TheArtistNameJoinsBothPartsWithOneSpaceEvenWhenOneIsEmpty) {
    // Nothing is trimmed: "Анна" with an empty last name keeps its trailing space, and two empty
    // parts still give one space, not an empty string.
    const struct {
        const char* first;
        const char* last;
        const char* expected;
    } cases[] = {{"Анна", "", "Анна "}, {"", "Ким", " Ким"}, {"", "", " "}};
    for (const auto& c : cases) {
        artist.FirstName = c.first;
        artist.LastName = c.last;
        EXPECT_EQ(table.GetArtistName(34), c.expected);
    }
}

TEST_F(CalendarManagerTest, EveryGetterFailsForAnUnknownIdWithoutSubstitutingARecord) {
    // Wrapping each getter as void(int) lets one loop put all nine through the same checks.
    // GetPictureName asks for "ru", a language the stored record has, so the id is the only key
    // that can be missing.
    const std::vector<std::pair<const char*, std::function<void(int)>>> getters = {
        {"GetArtistPhoto", [&](int id) { table.GetArtistPhoto(id); }},
        {"GetArtistName", [&](int id) { table.GetArtistName(id); }},
        {"GetArtistCity", [&](int id) { table.GetArtistCity(id); }},
        {"GetArtistDescription", [&](int id) { table.GetArtistDescription(id); }},
        {"GetArtistInstagram", [&](int id) { table.GetArtistInstagram(id); }},
        {"GetArtistSex", [&](int id) { table.GetArtistSex(id); }},
        {"GetPicturePlace", [&](int id) { table.GetPicturePlace(id); }},
        {"GetPictureDescription", [&](int id) { table.GetPictureDescription(id); }},
        {"GetPictureName", [&](int id) { table.GetPictureName(id, "ru"); }},
    };
    for (const auto& [name, getter] : getters) {
        SCOPED_TRACE(name);
        // 35 lies next to the stored id, 0 is what an unset int holds and -34 differs only in
        // sign, so a nearest match, a default or a dropped sign would show up.
        for (int id : {35, 0, -34}) {
            try {
                getter(id);
                // ADD_FAILURE notes the miss and goes on, so the remaining ids and getters are
                // still tried.
                ADD_FAILURE() << "no failure for id " << id;
            } catch (const KeyNotFoundException& error) {
                EXPECT_EQ(error.what(), KeyNotFoundMessage(std::to_string(id)));
            }
        }
    }
    // A getter that looked records up by indexing would have left an empty record behind for each
    // id tried, and the size would have grown past 1.
    EXPECT_EQ(table.Pictures.size(), 1u);
}

TEST_F(CalendarManagerTest, AMissingLinkOrLanguageFailsWhileAPresentNullIsReturnedAsNull) {
    // The Vk link stays in place, so the getter has to fail on the missing Instagram key itself
    // and not on an empty table.
    artist.SocialMedia.erase(Enums::SocialMedia::Instagram);
    try {
        table.GetArtistInstagram(34);
        ADD_FAILURE() << "no failure without an Instagram entry";
    } catch (const KeyNotFoundException& error) {
        EXPECT_EQ(error.what(), KeyNotFoundMessage("Instagram"));
    }
    try {
        table.GetPictureName(34, "de");
        ADD_FAILURE() << "no failure for a language without a title";
    } catch (const KeyNotFoundException& error) {
        EXPECT_EQ(error.what(), KeyNotFoundMessage("de"));
    }
    EXPECT_THROW(table.GetPictureName(34, "RU"), KeyNotFoundException); // codes match exactly

    // The key exists again but holds no string. Presence of the key decides whether the getter
    // throws; the value is passed on as it is.
    artist.SocialMedia[Enums::SocialMedia::Instagram] = std::nullopt;
    table.Pictures[34].name["eng"] = std::nullopt;
    EXPECT_EQ(table.GetArtistInstagram(34), std::nullopt);
    EXPECT_EQ(table.GetPictureName(34, "eng"), std::nullopt);
}

} // namespace
