/*
 * Checks the loader that turns a pack's menu.yaml and poems.yaml into menu tables, portraits and
 * poems. The demo pack is loaded as it stands and held to its agreed sizes, while the other tests
 * write a small pack into a temporary folder and may damage it first. A pack with neither file
 * gives no content and no error; one with a fault throws an error that names the file, the line
 * and the field. The fault cases share one test body, which makes a single text edit, loads the
 * pack and works out the expected line from the edited text.
 */
#include "app/content/LegacyContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/content/ContentError.h"
#include "app/content/SpriteFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TemporaryFolder.h"

namespace {

using Zelvane::App::ContentError;
using Zelvane::App::LegacyContent;
using Zelvane::App::LegacyContentLoader;
using Zelvane::Calendar::MenuManagerTables;
using Zelvane::Platform::FileSystem;
using Zelvane::Platform::TemporaryFolder;

// Built from the source folder the build passes in, so the tests do not depend on the folder they
// are run from.
const std::filesystem::path kDemo = std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo";

// Splits at line breaks and keeps empty lines, which the poem checks need. The text after the last
// break is added as well, even when empty: "a\n" gives "a" and "", so a trailing break would show
// up as an extra line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(LegacyContentLoaderTest, TheDemoPackHoldsEveryTableInFullAndPoemsOfTheAgreedShape) {
    const auto content = LegacyContentLoader().Load(kDemo);
    ASSERT_TRUE(content);
    const MenuManagerTables& menu = content->menu;
    // Titles and author names cover all 33 pictures; descriptions, biographies and links cover the
    // first 24 only. The sizes are asserted rather than expected, so a short table ends the test
    // at once.
    for (const auto* table : {&menu.titlesRu, &menu.titlesEng, &menu.authorNamesRu, &menu.authorNamesEng}) {
        ASSERT_EQ(table->size(), 33u);
        for (const std::string& text : *table) EXPECT_FALSE(text.empty());
    }
    for (const auto* table : {&menu.descriptionsRu, &menu.biographiesRu, &menu.links}) {
        ASSERT_EQ(table->size(), 24u);
        for (const std::string& text : *table) EXPECT_FALSE(text.empty());
    }
    for (const std::string& link : menu.links) EXPECT_TRUE(link.starts_with("https://example.com/")) << link;
    ASSERT_EQ(content->portraits.size(), 33u);
    for (const auto& portrait : content->portraits) {
        ASSERT_TRUE(portrait);
        EXPECT_GT(portrait->width, 0);
    }
    // These pictures are read straight from the assets folder, not through the loaded content.
    // Decode has the image itself checked, so a damaged file fails as well as an absent one.
    for (int k = 1; k <= 33; ++k) {
        const auto file = kDemo / "assets" / ("m" + std::to_string(k) + ".jpg");
        const auto sprite = Zelvane::App::ReadSpriteFile(file, "m", Zelvane::App::ImageCheck::Decode);
        EXPECT_GT(sprite->width, 0) << file;
    }

    ASSERT_EQ(content->poems.size(), 24u);
    for (int k = 1; k <= 24; ++k) {
        const std::vector<std::string> lines = Lines(content->poems[k - 1]);
        // Poem 18 has five verse lines, poems 23 and 24 have three, the others four. An empty line
        // and a name follow: poem 18 has 7 lines, with the empty one at index 5 and the name at
        // index 6.
        const std::size_t verses = k == 18 ? 5 : k >= 23 ? 3 : 4;
        // This must stop the test on a wrong count, because the next check indexes by the number
        // of verses.
        ASSERT_EQ(lines.size(), verses + 2) << "poem " << k;
        EXPECT_EQ(lines[verses], "") << "poem " << k;
        EXPECT_FALSE(lines.back().empty()) << "poem " << k;
    }
}

// A small valid pack: every picture and poem present, one portrait file.
struct LegacyPack {
    // Builds both texts in memory and writes neither, so a test can edit them before it calls
    // Write. Only the portrait is put into the folder here, and all 33 pictures name that one
    // file.
    LegacyPack() {
        std::filesystem::copy_file(kDemo / "assets/portraits/zorin.png", folder.path() + "/p.png");
        menu = "pictures:\n";
        for (int k = 1; k <= 33; ++k) {
            const std::string n = std::to_string(k);
            menu += "  - number: " + n + "\n    title: {ru: Т" + n + ", eng: T" + n +
                    "}\n    author: {ru: А" + n + ", eng: A" + n + "}\n    portrait: p.png\n";
            // Pictures 25 to 33 must go without these three fields: the loader refuses a
            // description on any picture past 24.
            if (k <= 24)
                menu += "    description: D" + n + "\n    biography: B" + n +
                        "\n    link: https://example.com/" + n + "\n";
        }
        poems = "poems:\n";
        for (int k = 1; k <= 24; ++k)
            poems += "  - number: " + std::to_string(k) +
                     "\n    text: |\n      a\n      b\n      c\n\n      N" + std::to_string(k) + "\n";
    }
    // Call this after any edit and before the load, since the loader sees only what is on disk.
    void Write() const {
        FileSystem::WriteAllText(folder.path() + "/menu.yaml", menu);
        FileSystem::WriteAllText(folder.path() + "/poems.yaml", poems);
    }

    TemporaryFolder folder{"legacy-pack"};
    std::string menu, poems;
};

TEST(LegacyContentLoaderTest, ASmallPackReadsIntoTheTablesWithoutTrailingLineBreaks) {
    LegacyPack pack;
    pack.Write();
    const auto content = LegacyContentLoader().Load(pack.folder.path());
    ASSERT_TRUE(content);
    // Rows are numbered from 0 and pictures from 1, so picture 33 is in row 32.
    EXPECT_EQ(content->menu.titlesEng[32], "T33");
    EXPECT_EQ(content->menu.authorNamesRu[0], "А1");
    EXPECT_EQ(content->menu.links[23], "https://example.com/24");
    // Compares the pointers, not the pixels: pictures naming the same file share one sprite.
    EXPECT_EQ(content->portraits[0], content->portraits[32]); // one sprite per file
    // The text block in the file ends with a line break, which is dropped, while the empty line
    // before the name is kept.
    EXPECT_EQ(content->poems[6], "a\nb\nc\n\nN7");
}

TEST(LegacyContentLoaderTest, APackWithoutLegacyScreensHasNoLegacyContent) {
    TemporaryFolder empty("legacy-none");
    // Having neither file is a valid state, reported by an empty result and not by an exception.
    EXPECT_FALSE(LegacyContentLoader().Load(empty.path()));
}

TEST(LegacyContentLoaderTest, APackWithOnlyOneOfTheTwoFilesIsAtFault) {
    LegacyPack pack;
    pack.Write();
    // Both files are written first, so that the absence of this one is the only fault in the pack.
    std::filesystem::remove(pack.folder.path() + "/poems.yaml");
    try {
        LegacyContentLoader().Load(pack.folder.path());
        FAIL() << "no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::filesystem::path(error.file()).filename(), "poems.yaml");
        EXPECT_NE(std::string(error.what()).find("is missing from the content pack"), std::string::npos);
    }
}

// One edit to the small pack and the error it must cause. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct BadCase {
    const char* name;
    bool inPoems;     // which file the edit applies to
    std::string find; // text to replace (empty: none)
    std::string replace;
    const char* file;   // file the error names
    std::string lineOf; // the error's line is where the first match of this text ends; empty: no line
    const char* field;
    const char* problem; // part of the message
};

class LegacyContentLoaderFault : public ::testing::TestWithParam<BadCase> {};

TEST_P(LegacyContentLoaderFault, NamesTheFileLineAndField) {
    const BadCase& param = GetParam();
    LegacyPack pack;
    // A reference to the pack's own text, not a copy, so the edit below is what Write puts on
    // disk.
    std::string& text = param.inPoems ? pack.poems : pack.menu;
    if (!param.find.empty()) {
        // Only the first match is replaced, so the text has to be long enough to single out its
        // place: "number: 5\n" with its line break cannot hit a longer number that begins with 5.
        const std::size_t at = text.find(param.find);
        // Stops a case whose text no longer occurs in the small pack, which would otherwise load
        // an unedited pack.
        ASSERT_NE(at, std::string::npos) << param.find;
        text.replace(at, param.find.size(), param.replace);
    }
    pack.Write();

    try {
        LegacyContentLoader().Load(pack.folder.path());
        FAIL() << "no error";
    } catch (const ContentError& error) {
        // Only the file name is compared, as the folder is a temporary one.
        EXPECT_EQ(std::filesystem::path(error.file()).filename(), param.file);
        EXPECT_EQ(error.field(), param.field);
        EXPECT_NE(std::string(error.what()).find(param.problem), std::string::npos) << error.what();
        int expectedLine = 0;
        if (!param.lineOf.empty()) {
            // Searches the text after the edit, since the reported line is a line of the file as
            // written.
            const std::size_t at = text.find(param.lineOf);
            ASSERT_NE(at, std::string::npos) << param.lineOf;
            const auto end = text.begin() + static_cast<std::ptrdiff_t>(at + param.lineOf.size() - 1);
            expectedLine = 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
        }
        EXPECT_EQ(error.line(), expectedLine) << error.what();
    }
}

// Field paths count from 0, so picture 30 is pictures[29]. A required field that is absent has no
// line of its own: the biography's error falls on its picture's number line, the English title's
// on the title. The unclosed brace is noticed only on the line after it, the author's. In
// NumberTwice the line text starts back at B11, because "number: 11" alone would match picture 11
// itself and not the second use.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyContentLoaderFault,
    ::testing::Values(
        BadCase{"SyntaxError", false, "    title: {ru: Т3, eng: T3}", "    title: {ru: Т3, eng: T3",
                "menu.yaml", "    author: {ru: А3", "", ""},
        BadCase{"UnknownTopLevelField", false, "pictures:\n", "picture:\n", "menu.yaml",
                "picture:", "picture", "unknown field"},
        BadCase{"NumberOutOfRange", false, "number: 33\n", "number: 34\n", "menu.yaml", "number: 34",
                "pictures[32].number", "34 is not between 1 and 33"},
        BadCase{"NumberTwice", false, "number: 12\n", "number: 11\n", "menu.yaml",
                "B11\n    link: https://example.com/11\n  - number: 11", "pictures[11].number",
                "11 is given twice"},
        BadCase{"NumberNotWhole", true, "number: 5\n", "number: five\n", "poems.yaml", "number: five",
                "poems[4].number", "must be a whole number"},
        BadCase{"PictureMissing", false, "  - number: 33\n", "  - nothing: 33\n", "menu.yaml", "nothing: 33",
                "pictures[32].nothing", "unknown field"},
        BadCase{"TitleWithoutEnglish", false, "{ru: Т7, eng: T7}", "{ru: Т7}", "menu.yaml", "{ru: Т7}",
                "pictures[6].title.eng", "is required"},
        BadCase{"DescriptionBeyondRow24", false, "    author: {ru: А30, eng: A30}\n",
                "    author: {ru: А30, eng: A30}\n    description: lost\n", "menu.yaml", "description: lost",
                "pictures[29].description", "only pictures 1 to 24 have one"},
        BadCase{"BiographyMissing", false, "    biography: B9\n", "", "menu.yaml", "number: 9\n",
                "pictures[8].biography", "is required"},
        BadCase{"LinkNotHttp", false, "https://example.com/4\n", "ftp://example.com/4\n", "menu.yaml",
                "ftp://example.com/4", "pictures[3].link", "is not an http or https address"},
        BadCase{"PortraitOutsideThePack", false, "    portrait: p.png\n", "    portrait: ../p.png\n",
                "menu.yaml", "../p.png", "pictures[0].portrait", "lies outside the content pack"},
        BadCase{"PortraitFileMissing", false, "    portrait: p.png\n", "    portrait: q.png\n", "menu.yaml",
                "q.png", "pictures[0].portrait", "image file 'q.png' not found"},
        BadCase{"PoemWithoutName", true, "      N3\n", "", "poems.yaml", "number: 3\n    text",
                "poems[2].text", "three to five verse lines"},
        BadCase{"PoemTooShort", true, "      b\n      c\n\n      N2\n", "      b\n\n      N2\n", "poems.yaml",
                "number: 2\n    text", "poems[1].text", "three to five verse lines"},
        BadCase{"PoemMissing", true, "  - number: 24\n    text: |\n      a\n      b\n      c\n\n      N24\n",
                "", "poems.yaml", "  - number: 1\n", "poems", "poem 24 is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
