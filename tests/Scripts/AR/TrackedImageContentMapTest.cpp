/*
 * Checks how a content map resolves a reference image to a template and to a picture, two lookups
 * with different rules. A table of cases builds a map from index-based rows, asks both questions
 * about one image and compares the answers by pointer. Two further tests fix the timing: the
 * template lookup is built at the first template query and then kept, while pictures are searched
 * in the current rows. The order of queries and edits in those two tests is what gives them their
 * meaning.
 */
#include "Scripts/AR/TrackedImageContentMap.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Zelvane::Calendar::AR::TrackedImageContentMap;
using Zelvane::Calendar::Data::Picture;
using Zelvane::Platform::Template;
using Zelvane::Platform::TemplateRef;
using Zelvane::Platform::AR::ReferenceImage;

namespace {

// Lies outside the valid indices 0 to 2, so it can stand for "no template" or "no picture".
constexpr int kNone = -1;

// An authored row by index into the fixture's templates and pictures.
struct Row {
    std::string name;
    int contentTemplate = kNone;
    int picture = kNone;
};

struct LookupCase {
    const char* label;
    // Makes GoogleTest print the label in a failure message rather than the raw bytes of the case.
    friend std::ostream& operator<<(std::ostream& out, const LookupCase& c) { return out << c.label; }
    // Two levels of optional: an absent inner value is a null row, and an empty vector is a list
    // without rows, which differs from no list at all.
    std::optional<std::vector<std::optional<Row>>> rows; // absent: a map never filled
    std::optional<std::string> query;
    int expectedTemplate;
    // Kept apart from expectedPicture because a row without a picture still counts as found: the
    // result is then true with a null pointer.
    bool pictureFound;
    int expectedPicture;
};

struct ContentMapFixture {
    ContentMapFixture() {
        // Each template is a separate object, so comparing pointers tells which row an answer came
        // from.
        for (std::size_t i = 0; i < templates.size(); ++i)
            templates[i] = std::make_shared<const Template>(Template{.name = "T" + std::to_string(i)});
    }

    TrackedImageContentMap MakeMap(const std::optional<std::vector<std::optional<Row>>>& rows) const {
        TrackedImageContentMap map;
        // Returns before emplace, so entries holds no list.
        if (!rows) return map;
        map.entries.emplace();
        for (const std::optional<Row>& row : *rows) {
            if (!row) {
                map.entries->push_back(std::nullopt);
                continue;
            }
            map.entries->push_back(TrackedImageContentMap::Entry{row->name, TemplateAt(row->contentTemplate),
                                                                 PictureAt(row->picture)});
        }
        return map;
    }

    // An index other than kNone is used unchecked and must be 0 to 2.
    TemplateRef TemplateAt(int index) const { return index == kNone ? nullptr : templates[index]; }
    const Picture* PictureAt(int index) const { return index == kNone ? nullptr : &pictures[index]; }

    std::array<TemplateRef, 3> templates;
    std::array<Picture, 3> pictures;
};

struct MapLookup : ContentMapFixture, ::testing::TestWithParam<LookupCase> {};
struct ContentMapTest : ContentMapFixture, ::testing::Test {};

TEST_P(MapLookup, FindsTheTemplateOfTheLastUsableRowAndThePictureOfTheFirstRow) {
    const LookupCase& c = GetParam();
    TrackedImageContentMap map = MakeMap(c.rows);
    const ReferenceImage image{c.query};

    // The out values start stale: a miss must empty them.
    TemplateRef foundTemplate = templates[2];
    // No case uses index 2, so a value left over from here cannot pass for a right answer.
    const Picture* foundPicture = &pictures[2];
    EXPECT_EQ(map.TryGetContentTemplate(image, foundTemplate), c.expectedTemplate != kNone);
    EXPECT_EQ(foundTemplate, TemplateAt(c.expectedTemplate));
    EXPECT_EQ(map.TryGetPicture(image, foundPicture), c.pictureFound);
    EXPECT_EQ(foundPicture, PictureAt(c.expectedPicture));
}

using Rows = std::vector<std::optional<Row>>;

// For the rows A(0, 0) and A(1, 1) the template comes from the second and the picture from the
// first: template 1, picture 0. A row without a template is passed over for templates but still
// settles the picture. A name of white space alone finds its template yet no picture, and an empty
// name finds neither.
INSTANTIATE_TEST_SUITE_P(
    Rows, MapLookup,
    ::testing::Values(
        LookupCase{"MatchingRow", Rows{Row{"A", 0, 0}, Row{"B", 1, 1}}, "B", 1, true, 1},
        LookupCase{"UnknownName", Rows{Row{"A", 0, 0}}, "B", kNone, false, kNone},
        LookupCase{"DuplicatesTemplateFromLastPictureFromFirst", Rows{Row{"A", 0, 0}, Row{"A", 1, 1}}, "A", 1,
                   true, 0},
        LookupCase{"RowWithoutTemplateIsNoTemplateButStillThePicture",
                   Rows{Row{"A", kNone, 0}, Row{"A", 1, 1}}, "A", 1, true, 0},
        LookupCase{"OnlyRowWithoutTemplate", Rows{Row{"A", kNone, 0}}, "A", kNone, true, 0},
        LookupCase{"EmptyPictureIsFoundAsNull", Rows{Row{"A", 0, kNone}, Row{"A", 1, 1}}, "A", 1, true,
                   kNone},
        LookupCase{"NamesAreCaseSensitive", Rows{Row{"a", 0, 0}}, "A", kNone, false, kNone},
        LookupCase{"NamesAreNotTrimmed", Rows{Row{"A ", 0, 0}}, "A", kNone, false, kNone},
        LookupCase{"WhiteSpaceNameFindsATemplateButNoPicture", Rows{Row{"   ", 0, 0}}, "   ", 0, false,
                   kNone},
        LookupCase{"TabsAndNewLinesAreWhiteSpaceToo", Rows{Row{"\t\n", 0, 0}}, "\t\n", 0, false, kNone},
        LookupCase{"OtherWhiteSpaceIsAnotherName", Rows{Row{"   ", 0, 0}}, " ", kNone, false, kNone},
        LookupCase{"EmptyNameIsNeverUsable", Rows{Row{"", 0, 0}}, "", kNone, false, kNone},
        LookupCase{"ImageWithoutName", Rows{Row{"A", 0, 0}}, std::nullopt, kNone, false, kNone},
        LookupCase{"NullRowsAreSkipped", Rows{std::nullopt, Row{"A", 0, 0}, std::nullopt}, "A", 0, true, 0},
        LookupCase{"NoEntries", std::nullopt, "A", kNone, false, kNone},
        LookupCase{"EmptyEntries", Rows{}, "A", kNone, false, kNone}),
    [](const auto& info) { return std::string(info.param.label); });

// A starts with template 0 and picture 0. After the edits the template query still gives template
// 0 and does not know B, while the picture query gives picture 1 for A and picture 2 for B.
TEST_F(ContentMapTest, TheTemplateLookupIsBuiltOnceWhilePicturesAreReadFromTheLiveRows) {
    TrackedImageContentMap map = MakeMap(Rows{Row{"A", 0, 0}});
    TemplateRef found;
    // This query builds the lookup, so it has to come before the edits.
    ASSERT_TRUE(map.TryGetContentTemplate(ReferenceImage{"A"}, found));

    // Authoring changes after the first lookup.
    (*map.entries)[0]->ContentTemplate = templates[1];
    (*map.entries)[0]->Picture = &pictures[1];
    map.entries->push_back(TrackedImageContentMap::Entry{"B", templates[2], &pictures[2]});

    EXPECT_TRUE(map.TryGetContentTemplate(ReferenceImage{"A"}, found));
    EXPECT_EQ(found, templates[0]);
    EXPECT_FALSE(map.TryGetContentTemplate(ReferenceImage{"B"}, found));

    const Picture* picture = nullptr;
    EXPECT_TRUE(map.TryGetPicture(ReferenceImage{"A"}, picture));
    EXPECT_EQ(picture, &pictures[1]);
    EXPECT_TRUE(map.TryGetPicture(ReferenceImage{"B"}, picture));
    EXPECT_EQ(picture, &pictures[2]);
}

// B is added after a picture query but before the first template query. Finding it shows that the
// picture query left the template lookup unbuilt; otherwise B would be missing, as in the test
// above.
TEST_F(ContentMapTest, TheLookupIsBuiltAtTheFirstTemplateQueryNotBefore) {
    TrackedImageContentMap map = MakeMap(Rows{Row{"A", 0, 0}});
    const Picture* picture = nullptr;
    ASSERT_TRUE(map.TryGetPicture(ReferenceImage{"A"}, picture)); // builds nothing
    map.entries->push_back(TrackedImageContentMap::Entry{"B", templates[1], nullptr});

    TemplateRef found;
    EXPECT_TRUE(map.TryGetContentTemplate(ReferenceImage{"B"}, found));
    EXPECT_EQ(found, templates[1]);
}

} // namespace
