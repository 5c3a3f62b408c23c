/*
 * Pins down the default state of the data records and the numbers behind the enumerations they
 * use. New Artist, Picture and Target objects are compared field by field, the year list is
 * checked entry by entry, and enumerators are compared with literal numbers. The tests share no
 * state, only the Stored helper, which gives the number of an enumerator.
 */
#include <cstdint>
#include <string>
#include <type_traits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Scripts/Experimental/Artist.h"
#include "Scripts/Experimental/CalendarEnums.h"
#include "Scripts/Experimental/Picture.h"
#include "Scripts/Experimental/Target.h"

using namespace Zelvane::Calendar::Data;

namespace {

// The static_assert breaks the build when an enumeration's underlying type is not std::int32_t, so
// a change of storage type is caught before any value is compared.
template <class E> std::int32_t Stored(E value) {
    static_assert(std::is_same_v<std::underlying_type_t<E>, std::int32_t>);
    return static_cast<std::int32_t>(value);
}

TEST(DataAssetsTest, ANewArtistIsFemaleWithAnEmptyLinkTable) {
    const Artist artist;
    // Female is stored as 1, so this default has to be set explicitly: a zeroed field would read
    // as Male.
    EXPECT_EQ(artist.Sex, Enums::Sex::Female);
    EXPECT_TRUE(artist.SocialMedia.empty());
    EXPECT_EQ(artist.Photo, nullptr);
    EXPECT_EQ(artist.FirstName, "");
    EXPECT_EQ(artist.LastName, "");
    EXPECT_EQ(artist.City, "");
    EXPECT_EQ(artist.Description, "");
}

TEST(DataAssetsTest, ANewPictureAndTargetHoldZeroValues) {
    const Picture picture;
    EXPECT_EQ(picture.Image, nullptr);
    EXPECT_EQ(picture.Artist, nullptr);
    EXPECT_EQ(picture.Headline, "");
    EXPECT_EQ(picture.Place, "");
    EXPECT_EQ(picture.Description, "");
    EXPECT_EQ(picture.Year, 0);
    // Month has a member for zero, so an unset month is None and cannot be taken for January,
    // which is 1.
    EXPECT_EQ(picture.Month, Enums::Month::None);
    EXPECT_EQ(picture.VideoClip, nullptr);
    EXPECT_EQ(picture.AudioClip, nullptr);
    EXPECT_FALSE(picture.hideInfo);

    const Target target;
    EXPECT_EQ(target.Image, nullptr);
    EXPECT_EQ(target.TargetName, "");
    EXPECT_EQ(target.TargetSize, 0);
}

TEST(DataAssetsTest, TheYearListHoldsNineAscendingYearsLabelledByTheirValue) {
    const auto& years = Enums::Year();
    // Stops the test on a wrong size, since front() and back() need a list that is not empty. 2018
    // to 2026 inclusive makes nine.
    ASSERT_EQ(years.size(), 9u);
    EXPECT_EQ(years.front(), (std::pair<std::string, std::int32_t>{"2018", 2018}));
    EXPECT_EQ(years.back(), (std::pair<std::string, std::int32_t>{"2026", 2026}));
    // Starts at 1 because each year is compared with the one before it; entry 0 was checked
    // through front().
    for (std::size_t i = 1; i < years.size(); ++i) {
        EXPECT_EQ(years[i].second, years[i - 1].second + 1);
        EXPECT_EQ(years[i].first, std::to_string(years[i].second));
    }
    EXPECT_EQ(&Enums::Year(), &years); // built once
}

// Authored data and the presenter's checks rely on the stored numbers.
TEST(DataAssetsTest, EnumerationsKeepTheirStoredNumbersAndSexSkipsTwo) {
    EXPECT_EQ(Stored(Enums::Sex::Male), 0);
    EXPECT_EQ(Stored(Enums::Sex::Female), 1);
    EXPECT_EQ(Stored(Enums::Sex::Arist), 3); // 2 names no member

    EXPECT_EQ(Stored(Enums::Month::None), 0);
    EXPECT_EQ(Stored(Enums::Month::January), 1);
    EXPECT_EQ(Stored(Enums::Month::June), 6);
    EXPECT_EQ(Stored(Enums::Month::December), 12);

    EXPECT_EQ(Stored(Enums::SocialMedia::Instagram), 0);
    EXPECT_EQ(Stored(Enums::SocialMedia::Vk), 1);
    EXPECT_EQ(Stored(Enums::SocialMedia::Facebook), 2);
    EXPECT_EQ(Stored(Enums::SocialMedia::Twitter), 3);
    EXPECT_EQ(Stored(Enums::SocialMedia::Deviantart), 4);
    EXPECT_EQ(Stored(Enums::SocialMedia::Artstation), 5);
}

} // namespace
