/*
 * Loads content packs from temporary folders and compares the result, or the text of each fault,
 * with what is expected. Most tests build a PackFolder, which is valid as it stands, overwrite or
 * remove some of its files and call Load. They catch ContentError where the message is enough and
 * ContentProblems where the faults are counted one by one. Expected messages carry the file's path
 * and usually a line and field, so changing a pack's text can shift the numbers. The last test
 * replays stored fuzz inputs through the same loader.
 */
#include "app/content/ContentPackLoader.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/content/ContentError.h"
#include "platform/image/ImageDecoder.h"
#include "support/PackInput.h"

using namespace Zelvane::App;
namespace fs = std::filesystem;

namespace {

// A small valid pack in a fresh folder; a test overwrites one file to break it.
class PackFolder {
public:
    // The process number keeps parallel runs apart and the counter keeps the folders of one
    // process apart. The files refer to each other by id: the map's page names template T and
    // picture p, and p names artist a. A test that replaces one file must keep the ids the others
    // use, or expect a fault for the broken reference.
    PackFolder()
        : _root(fs::temp_directory_path() /
                ("zelvane-pack-" + std::to_string(::getpid()) + "-" + std::to_string(_counter++))) {
        fs::remove_all(_root);
        fs::create_directories(_root / "images");
        fs::copy_file(fs::path(ZELVANE_SOURCE_DIR) / "content/demo/images/lebedeva.png",
                      _root / "images/a.png");
        Write("pack.yaml", "name: Test\n");
        // Instagram is present with a null value, which is not the same as leaving it out: the
        // first test expects the key in the loaded map with nothing in it.
        Write("artists.yaml", "artists:\n  - id: a\n    firstName: Анна\n    photo: images/a.png\n"
                              "    socialMedia:\n      Instagram: null\n");
        Write("pictures.yaml", "pictures:\n  - id: p\n    artist: a\n    headline: Мост\n    month: May\n");
        Write("templates.yaml",
              "templates:\n  - name: T\n    objects:\n      - name: Child\n        position: [0, 1, 0]\n");
        Write("content-map.yaml",
              "entries:\n  - referenceImageName: page\n    template: T\n    picture: p\n");
    }
    ~PackFolder() { fs::remove_all(_root); }

    // Replaces the whole file, or creates it when the pack has none, as with targets.yaml. The
    // temporary stream is closed before Write returns, so a Load that follows reads the complete
    // text.
    void Write(const std::string& file, const std::string& text) { std::ofstream(_root / file) << text; }
    const fs::path& root() const { return _root; }
    std::string Path(const std::string& file) const { return (_root / file).string(); }

private:
    static inline int _counter = 0;
    fs::path _root;
};

TEST(ContentPackLoaderTest, ReadsRecordsSpritesTemplatesAndTheMap) {
    PackFolder folder;
    // These pictures are a separate set with whole-number ids, read through pack->calendar. They
    // share only the artists with pictures.yaml, which is why the pack still has one picture
    // below.
    folder.Write("calendar.yaml", "pictures:\n  - id: 34\n    artist: a\n    name: {ru: Мост, eng: Bridge}\n"
                                  "    artistInstagram: https://example.com/a\n");
    const auto pack = ContentPackLoader().Load(folder.root());
    EXPECT_EQ(pack->name, "Test");
    ASSERT_EQ(pack->pictures.size(), 1u);
    const auto& picture = pack->pictures.front();
    EXPECT_EQ(picture.Headline, "Мост");
    EXPECT_EQ(picture.Month, Zelvane::Calendar::Data::Enums::Month::May);
    ASSERT_NE(picture.Artist, nullptr);
    // The pack's artists.yaml states no sex, so this is the default of an artist record. It
    // differs from the sex field of calendar.yaml, whose listed default is Male.
    EXPECT_EQ(picture.Artist->Sex, Zelvane::Calendar::Data::Enums::Sex::Female);
    ASSERT_TRUE(picture.Artist->Photo);
    EXPECT_EQ(picture.Artist->Photo->width, 128);
    ASSERT_EQ(picture.Artist->SocialMedia.count(Zelvane::Calendar::Data::Enums::SocialMedia::Instagram), 1u);
    // The count above proves that the key was kept; this proves that its null was read as no
    // value, not as an empty or literal text.
    EXPECT_FALSE(picture.Artist->SocialMedia.at(Zelvane::Calendar::Data::Enums::SocialMedia::Instagram));

    Zelvane::Platform::TemplateRef found;
    EXPECT_TRUE(pack->contentMap.TryGetContentTemplate({"page"}, found));
    EXPECT_EQ(found->name, "T");
    EXPECT_EQ(pack->calendar.GetPictureName(34, "eng"), "Bridge");
    // Artist a has a first name only. The trailing space is part of the result, so trimming names
    // in the loader or the calendar would fail here.
    EXPECT_EQ(pack->calendar.GetArtistName(34), "Анна ");
}

// The camera tells pages apart by their images: two pages cannot share one, by name or by copy.
TEST(ContentPackLoaderTest, TwoPagesWithTheSameImageAreAFaultOfTheSecond) {
    for (const std::string second : {"images/a.png", "images/copy.png"}) {
        SCOPED_TRACE(second);
        PackFolder folder;
        fs::copy_file(folder.root() / "images/a.png", folder.root() / "images/copy.png");
        folder.Write("targets.yaml", "targets:\n  - name: page-one\n    image: images/a.png\n    size: 0.3\n"
                                     "  - name: page-two\n    image: " +
                                         second + "\n    size: 0.3\n");
        try {
            ContentPackLoader().Load(folder.root());
            // Records the failure without leaving the test, so the second image is still tried
            // when the first pack wrongly loads.
            ADD_FAILURE() << "the pack loaded";
        } catch (const ContentError& error) {
            EXPECT_EQ(std::string(error.what()), folder.Path("targets.yaml") +
                                                     ":6: field 'targets[1].image': '" + second +
                                                     "' is the image of page 'page-one' (line 2) too: the "
                                                     "camera could not tell the two pages apart");
        }
    }
}

// One file to replace and the message that must follow. The members are plain pointers that own
// nothing, so a text built at run time, as kDeepNesting is, has to live as long as the tests that
// use it.
struct BadPack {
    const char* file;
    const char* text;
    const char* expected; // after the pack folder
};

// Lists in lists, 600 deep.
const std::string kDeepNesting = "artists: " + std::string(600, '[') + std::string(600, ']') + "\n";

// GoogleTest finds this overload through the type's namespace and uses it to show a row in its
// output. Without it a row would be shown as raw bytes or addresses.
void PrintTo(const BadPack& pack, std::ostream* out) { *out << pack.file << ": " << pack.expected; }

class ContentPackErrors : public ::testing::TestWithParam<BadPack> {};

TEST_P(ContentPackErrors, NameFileLineAndField) {
    PackFolder folder;
    folder.Write(GetParam().file, GetParam().text);
    try {
        ContentPackLoader().Load(folder.root());
        FAIL() << "the pack loaded";
    } catch (const ContentError& error) {
        // The whole text is compared, so a further fault in the message would fail the row too.
        // Rows that break picture p or template T therefore also show that the map's reference to
        // it adds nothing.
        EXPECT_EQ(std::string(error.what()), folder.Path(GetParam().file) + GetParam().expected);
    }
}

// Field faults give a line counted from 1 and a path whose list indexes count from 0. In the first
// row the artist stands on the third line of the first picture, hence ":3:" and pictures[0].
// Faults of the YAML itself add a column: the deeply nested row has 9 characters of "artists: ",
// 600 opening and 600 closing brackets, 1209 in all, so column 1210 is just past the end of the
// line.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentPackErrors,
    ::testing::Values(
        BadPack{"pictures.yaml", "pictures:\n  - id: p\n    artist: nobody\n",
                ":3: field 'pictures[0].artist': unknown artist 'nobody'"},
        BadPack{"pictures.yaml", "pictures:\n  - id: p\n    artist: A\n",
                ":3: field 'pictures[0].artist': unknown artist 'A', did you mean 'a'?"},
        BadPack{"pictures.yaml", "pictures:\n  - id: p\n    artist: a\n    month: Mayday\n",
                ":4: field 'pictures[0].month': 'Mayday' is not one of None, January, February, March, "
                "April, May, "
                "June, July, August, September, October, November, December"},
        BadPack{"pictures.yaml", "pictures:\n  - id: p\n    artist: a\n    video: videos/gone.mp4\n",
                ":4: field 'pictures[0].video': video file 'videos/gone.mp4' not found"},
        BadPack{"pictures.yaml", "pictures:\n  - id: p\n    artist: a\n    year: soon\n",
                ":4: field 'pictures[0].year': must be a whole number, not 'soon'"},
        BadPack{
            "pictures.yaml", "pictures:\n  - id: p\n    artist: a\n    headlin: typo\n",
            ":4: field 'pictures[0].headlin': unknown field, did you mean 'headline'? (known: id, artist, "
            "headline, place, description, year, month, image, hideInfo, video, audio)"},
        BadPack{"artists.yaml", "artists:\n  - id: a\n    firstName: A\n    photo: images/missing.png\n",
                ":4: field 'artists[0].photo': image file 'images/missing.png' not found"},
        BadPack{"artists.yaml", "artists:\n  - id: a\n    firstName: A\n    photo: ../../etc/passwd\n",
                ":4: field 'artists[0].photo': '../../etc/passwd' lies outside the content pack"},
        BadPack{"artists.yaml", "artists:\n  - id: a\n    firstName: A\n    sex: 2\n",
                ":4: field 'artists[0].sex': '2' is not one of Male, Female, Arist"},
        BadPack{"artists.yaml", "artists:\n  - id: a\n", ":2: field 'artists[0].firstName': is required"},
        BadPack{"artists.yaml", "artists: [\n", ":2:1: end of sequence flow not found"},
        BadPack{"artists.yaml", "artists:\n  - id: a\n\tfirstName: A\n",
                ":3:1: illegal tab when looking for indentation"},
        BadPack{"artists.yaml", kDeepNesting.c_str(),
                ":1:1210: nests more than 499 levels of lists and mappings, deeper than YAML is read"},
        BadPack{"artists.yaml", "artists:\n  - id: a\n    firstName: A\n    [x, y]: 1\n",
                ":4: field 'artists[0]': a key must be a plain text"},
        BadPack{"content-map.yaml", "entries:\n  - referenceImageName: page\n    template: Nope\n",
                ":3: field 'entries[0].template': unknown template 'Nope'"},
        BadPack{"content-map.yaml", "entries:\n  - referenceImageName: page\n    template: t\n",
                ":3: field 'entries[0].template': unknown template 't', did you mean 'T'?"},
        BadPack{"templates.yaml", "templates:\n  - name: T\n    components:\n      - type: Teleporter\n",
                ":4: field 'templates[0].components[0].type': unknown component type 'Teleporter' (zelvane "
                "content fields lists them)"},
        BadPack{
            "templates.yaml", "templates:\n  - name: T\n    components:\n      - type: BlendshapeAnimatr\n",
            ":4: field 'templates[0].components[0].type': unknown component type 'BlendshapeAnimatr', did "
            "you mean 'BlendshapeAnimator'? (zelvane content fields lists them)"},
        BadPack{
            "templates.yaml",
            "templates:\n  - name: T\n    components:\n      - type: BlendshapeAnimator\n"
            "        cycleDuraton: 2\n",
            ":5: field 'templates[0].components[0].cycleDuraton': unknown field of BlendshapeAnimator, did "
            "you mean 'cycleDuration'?"},
        BadPack{"templates.yaml",
                "templates:\n  - name: T\n    components:\n      - type: CachedVideo\n        urls: [a]\n"
                "        surfaces: [S1]\n",
                ":6: field 'templates[0].components[0].surfaces': needs at least two surfaces"},
        BadPack{
            "templates.yaml",
            "templates:\n  - name: T\n    components:\n      - type: CachedVideo\n        urls: [a, b, c]\n"
            "        surfaces: [S1, S2]\n",
            ":6: field 'templates[0].components[0].surfaces': has 2 surfaces for 3 fragments: the playlist "
            "could "
            "outgrow them"},
        BadPack{"templates.yaml",
                "templates:\n  - name: T\n    objects:\n      - name: S1\n        components: [{type: "
                "VideoSurface}]\n"
                "    components:\n      - type: CachedVideo\n        urls: [a]\n        surfaces: [S1, S2]\n",
                ":9: field 'templates[0].components[0].surfaces[1]': no object named 'S2' under this one"},
        BadPack{"templates.yaml", "templates:\n  - name: T\n    position: [1, 2]\n",
                ":3: field 'templates[0].position': must be a list of three numbers [x, y, z]"},
        BadPack{"templates.yaml", "templates:\n  - name: T\n    rotation: [0, .inf, 0]\n",
                ":3: field 'templates[0].rotation': must be a list of three finite numbers [x, y, z]"},
        BadPack{"templates.yaml",
                "templates:\n  - name: T\n    components:\n      - type: VideoSurface\n        dissolveTime: "
                ".nan\n",
                ":5: field 'templates[0].components[0].dissolveTime': must be a finite number, not '.nan'"},
        BadPack{"templates.yaml",
                "templates:\n  - name: T\n    components:\n      - type: BlendshapeAnimator\n        "
                "cycleDuration: 0\n",
                ":5: field 'templates[0].components[0].cycleDuration': must be above 0"},
        BadPack{"templates.yaml",
                "templates:\n  - name: T\n    components:\n      - type: BlendshapeAnimator\n"
                "        cycleDuration: -.inf\n",
                ":5: field 'templates[0].components[0].cycleDuration': must be a finite number, not '-.inf'"},
        BadPack{"targets.yaml", "targets:\n  - name: page\n    image: images/a.png\n    size: .NaN\n",
                ":4: field 'targets[0].size': must be a finite number, not '.NaN'"},
        BadPack{"targets.yaml", "targets:\n  - name: page\n    image: images/a.png\n    size: 0\n",
                ":4: field 'targets[0].size': must be above 0 (the printed width in metres)"},
        BadPack{"targets.yaml", "targets:\n  - name: page\n    image: images/a.png\n",
                ":2: field 'targets[0].size': is required (the printed width in metres)"},
        // Each level lists the one before ten times: 111,111 objects from five lines.
        BadPack{
            "templates.yaml",
            "templates:\n  - name: T\n    objects:\n      - &a {name: a}\n"
            "      - &b {name: b, objects: [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]}\n"
            "      - &c {name: c, objects: [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]}\n"
            "      - &d {name: d, objects: [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]}\n"
            "      - &e {name: e, objects: [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]}\n",
            ":2: field 'templates[0]': builds more than 10000 objects and components once its aliases are "
            "expanded (the most a template may build)"},
        BadPack{"templates.yaml",
                "templates:\n  - name: T\n    objects: &loop\n      - {name: x, objects: *loop}\n",
                ":2: field 'templates[0]': nests objects deeper than 32 levels"}));

// The limit for a single template must not be hit here, or the message would be another one: 8,889
// objects stay under 10,000. Only the sum over the templates passes the limit of the pack.
TEST(ContentPackLoaderTest, AllTemplatesTogetherMayBuildOnlySoMuch) {
    PackFolder folder;
    // 1,111 objects under one anchor; each later template lists it eight times (8,889 objects).
    std::string templates = "templates:\n  - name: T0\n    objects:\n      - &a {name: a}\n"
                            "      - &b {name: b, objects: [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]}\n"
                            "      - &c {name: c, objects: [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]}\n"
                            "      - &d {name: d, objects: [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]}\n";
    for (int i = 1; i <= 6; ++i)
        templates += "  - name: T" + std::to_string(i) + "\n    objects: [*d, *d, *d, *d, *d, *d, *d, *d]\n";
    folder.Write("templates.yaml", templates);
    try {
        ContentPackLoader().Load(folder.root());
        FAIL() << "the pack loaded";
    } catch (const ContentProblems& problems) {
        // T0 to T5 fit (45,680 objects); T6 takes the pack past its limit.
        ASSERT_EQ(problems.problems().size(), 2u) << problems.what(); // and the map's unknown template T
        EXPECT_EQ(std::string(problems.problems()[0].what()),
                  folder.Path("templates.yaml") +
                      ":18: field 'templates[6]': takes the templates past 50000 objects and components once "
                      "their aliases are expanded (the most a pack may build)");
    }
}

// A FIFO among them would block the load for ever, waiting for a writer.
TEST(ContentPackLoaderTest, APackFileThatIsAFolderOrAFifoIsAFaultNotAnAbortOrAWait) {
    // Each round gets its own PackFolder, destroyed at the end of the round, so eight packs are
    // tried. Of the four files, texts.yaml is not part of the base pack: a file that may be absent
    // must still be a regular one when it is there.
    for (const bool fifo : {false, true})
        for (const char* file : {"pack.yaml", "artists.yaml", "templates.yaml", "texts.yaml"}) {
            PackFolder folder;
            // The name has to be free first, as mkfifo fails on an existing path. For texts.yaml
            // there is nothing to delete, and remove then just returns false.
            fs::remove(folder.root() / file);
            if (fifo)
                ASSERT_EQ(::mkfifo(folder.Path(file).c_str(), 0600), 0);
            else
                fs::create_directory(folder.root() / file);
            try {
                ContentPackLoader().Load(folder.root());
                ADD_FAILURE() << file << ": the pack loaded";
            } catch (const ContentError& error) {
                // Only a part of the message is compared, which leaves room for further faults
                // caused by the content that could not be read.
                EXPECT_THAT(error.what(),
                            ::testing::HasSubstr(
                                folder.Path(file) + ": cannot be read (" +
                                (fifo ? "it is not a regular file but a FIFO" : "it is a folder") + ")"))
                    << file;
            }
        }
}

TEST(ContentPackLoaderTest, AMissingRequiredFileIsNamed) {
    PackFolder folder;
    fs::remove(folder.root() / "content-map.yaml");
    // The two checks work together. The inner handler compares the text and throws again;
    // EXPECT_THROW sees that second throw, and so also notices a load that succeeds, which the
    // handler alone would let pass.
    EXPECT_THROW(
        {
            try {
                ContentPackLoader().Load(folder.root());
            } catch (const ContentError& error) {
                EXPECT_EQ(std::string(error.what()),
                          folder.Path("content-map.yaml") + ": is missing from the content pack");
                throw;
            }
        },
        ContentError);
}

TEST(ContentPackLoaderTest, EveryProblemIsReportedOnceWithoutFaultsThatOnlyFollowFromAnother) {
    PackFolder folder;
    folder.Write("pictures.yaml", "pictures:\n  - id: p\n    artist: a\n    year: soon\n"
                                  "  - id: q\n    artist: nobody\n");
    // The first entry points to p, which exists but is faulty, and the second to a picture that
    // was never written. Only the second is a fault of the map. The second entry also has no
    // template, and the count of three shows that this is accepted.
    folder.Write("content-map.yaml",
                 "entries:\n  - referenceImageName: page\n    template: T\n    picture: p\n"
                 "  - referenceImageName: other\n    picture: missing\n");
    try {
        ContentPackLoader().Load(folder.root());
        FAIL() << "the pack loaded";
    } catch (const ContentProblems& problems) {
        // Picture p's own fault is reported; the map's reference to p is not reported again.
        ASSERT_EQ(problems.problems().size(), 3u) << problems.what();
        // The list follows the order in which the files depend on each other, pictures before the
        // map, and the line order within a file. The checks go by index, so they rely on that
        // order.
        EXPECT_EQ(std::string(problems.problems()[0].what()),
                  folder.Path("pictures.yaml") +
                      ":4: field 'pictures[0].year': must be a whole number, not 'soon'");
        EXPECT_EQ(std::string(problems.problems()[1].what()),
                  folder.Path("pictures.yaml") + ":6: field 'pictures[1].artist': unknown artist 'nobody'");
        EXPECT_EQ(std::string(problems.problems()[2].what()),
                  folder.Path("content-map.yaml") +
                      ":6: field 'entries[1].picture': unknown picture 'missing'");
    }
}

// A PNG cut short: its header reads, its pixels do not.
void WriteTruncatedPng(const fs::path& file) {
    const fs::path source = fs::path(ZELVANE_SOURCE_DIR) / "content/demo/images/embankment.png";
    std::ifstream in(source, std::ios::binary);
    // Half of the file is enough, because PNG keeps width and height in its first chunk. The pixel
    // data that follows breaks off, so a full decode fails while a reading of the header succeeds.
    std::string bytes(fs::file_size(source) / 2, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ContentPackLoaderTest, AnImageThatCannotBeDecodedNamesItsFieldAndLine) {
    PackFolder folder;
    WriteTruncatedPng(folder.root() / "images/cut.png");
    folder.Write("artists.yaml", "artists:\n  - id: a\n    firstName: A\n    photo: images/cut.png\n");
    folder.Write("targets.yaml", "targets:\n  - name: page\n    image: images/cut.png\n    size: 0.3\n");
    try {
        // The second argument asks for every pixel to be decoded. Without it the same cut image is
        // accepted, as ARunReadsOnlyTheImagesHeaders shows.
        ContentPackLoader().Load(folder.root(), ImageCheck::Decode);
        FAIL() << "the pack loaded";
    } catch (const ContentProblems& problems) {
        ASSERT_EQ(problems.problems().size(), 2u) << problems.what();
        // StartsWith stops at the bracket: what follows is the detail of the decoding failure,
        // which this test leaves open.
        EXPECT_THAT(problems.problems()[0].what(),
                    ::testing::StartsWith(folder.Path("artists.yaml") +
                                          ":4: field 'artists[0].photo': 'images/cut.png' cannot be "
                                          "decoded: damaged ("));
        // The picture of the faulty artist is skipped quietly; the target names its own line.
        EXPECT_THAT(problems.problems()[1].what(),
                    ::testing::StartsWith(folder.Path("targets.yaml") +
                                          ":3: field 'targets[0].image': 'images/cut.png' cannot be "
                                          "decoded: damaged ("));
    }
}

// A WAV file's header with the sound's format and length, then `held` bytes of sound.
std::string Wav(std::uint16_t format, std::uint32_t byteRate, std::uint32_t claimed, std::size_t held) {
    std::string bytes;
    // Appends the lowest `size` bytes of the value, least significant first, as WAV stores
    // numbers. With put(8000, 4), 8000 is 0x1F40 and the bytes are 40 1F 00 00.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
    };
    bytes += "RIFF";
    // The outer size covers what follows this field: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data chunk's head make 36, then the sound. It is computed from `held`, so the outer
    // size is true even where the data chunk's length is not.
    put(static_cast<std::uint32_t>(36 + held), 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(format, 2);
    put(1, 2);        // one channel
    put(byteRate, 4); // samples a second, at a byte each
    put(byteRate, 4);
    put(1, 2);
    put(8, 2);
    bytes += "data";
    // The one field that may disagree with the file: `claimed` is written as the sound's length,
    // whatever number of bytes is appended next.
    put(claimed, 4);
    return bytes + std::string(held, '\x80');
}

// The clip's length is what the pack states for it: a header cannot claim more sound
// than the file holds, nor may a clip last longer than the mixer plays.
TEST(ContentPackLoaderTest, AnAudioClipWhoseHeaderLiesOrThatLastsTooLongIsAFaultOfItsField) {
    // The first clip claims 2,147,483,647 bytes at 8,000 a second, about 268,435 s or 4,474
    // minutes, but holds 1,000 bytes, 0.125 s, printed as 0.12. The second is honest about its
    // length: 70,000 bytes at 100 a second are 700 s, printed as 12 minutes and past the limit of
    // 600 s.
    const struct {
        std::string bytes;
        const char* fault;
    } cases[] = {
        {Wav(1, 8000, 0x7FFFFFFF, 1000),
         "is a WAV file whose header claims 4474 minutes of sound where it holds 0.12 s"},
        // A compressed sound in a WAV file (MP3's format tag): 70,000 bytes at 100 a second.
        {Wav(0x55, 100, 70000, 70000),
         "is a WAV file of 12 minutes, longer than the 10 minutes a clip may last"},
    };
    for (const auto& [bytes, fault] : cases) {
        PackFolder folder;
        fs::create_directories(folder.root() / "sounds");
        std::ofstream(folder.root() / "sounds/clip.wav", std::ios::binary) << bytes;
        folder.Write("pictures.yaml", "pictures:\n  - id: p\n    artist: a\n    audio: sounds/clip.wav\n");
        try {
            ContentPackLoader().Load(folder.root());
            ADD_FAILURE() << fault << ": the pack loaded";
        } catch (const ContentError& error) {
            EXPECT_EQ(std::string(error.what()), folder.Path("pictures.yaml") +
                                                     ":4: field 'pictures[0].audio': 'sounds/clip.wav' " +
                                                     fault);
        }
    }
    // Streamed without its length, the sound is the rest of the file.
    PackFolder folder;
    fs::create_directories(folder.root() / "sounds");
    std::ofstream(folder.root() / "sounds/clip.wav", std::ios::binary) << Wav(1, 8000, 0xFFFFFFFF, 4000);
    folder.Write("pictures.yaml", "pictures:\n  - id: p\n    artist: a\n    audio: sounds/clip.wav\n");
    // The 4,000 bytes held, at 8,000 a second, give 0.5 s. Taken as a real length, 0xFFFFFFFF
    // would be about 149 hours and a fault like the first case above, so this value must be
    // recognised before claim and content are compared.
    EXPECT_FLOAT_EQ(ContentPackLoader().Load(folder.root())->picturesById.at("p")->AudioClip->length, 0.5f);
}

// A run reads only the images' headers: the size is known without decoding a pixel,
// and what is not an image at all is still a fault of its field.
TEST(ContentPackLoaderTest, ARunReadsOnlyTheImagesHeaders) {
    PackFolder folder;
    WriteTruncatedPng(folder.root() / "images/cut.png");
    folder.Write("targets.yaml", "targets:\n  - name: page\n    image: images/cut.png\n    size: 0.3\n");
    const auto pack = ContentPackLoader().Load(folder.root());
    ASSERT_EQ(pack->targets.size(), 1u);
    // The uncut source gives the expected size, so the test needs no numbers of its own and still
    // holds if the demo image is replaced.
    const auto whole = Zelvane::Platform::ImageDecoder::DecodeFile(fs::path(ZELVANE_SOURCE_DIR) /
                                                                   "content/demo/images/embankment.png");
    EXPECT_EQ(pack->targets[0].Image->width, whole.width);
    EXPECT_EQ(pack->targets[0].Image->height, whole.height);

    // Overwrites the cut image under the same name, so targets.yaml stays as it is and only the
    // content of the file decides. The text has no image header, which makes it a fault even
    // without full decoding.
    std::ofstream(folder.root() / "images/cut.png") << "not a picture";
    try {
        ContentPackLoader().Load(folder.root());
        FAIL() << "the pack loaded";
    } catch (const ContentProblems& problems) {
        ASSERT_EQ(problems.problems().size(), 1u) << problems.what();
        EXPECT_THAT(problems.problems()[0].what(),
                    ::testing::StartsWith(folder.Path("targets.yaml") +
                                          ":3: field 'targets[0].image': 'images/cut.png' cannot be "
                                          "decoded: not an image ("));
    }
}

TEST(ContentPackLoaderTest, TheDemoPackLoads) {
    const auto pack = ContentPackLoader().Load(fs::path(ZELVANE_SOURCE_DIR) / "content/demo");
    // Lower bounds let the demo pack grow without touching this test. The fuzz replay below does
    // fix the number of its pictures.
    EXPECT_GE(pack->pictures.size(), 3u);
    EXPECT_GE(pack->contentMap.entries->size(), 3u);
}

// The content pack fuzz target's hostile seeds, and every input it found and kept, as
// the pack files it makes of them: each loads, or fails with faults of the pack.
TEST(ContentPackFuzzInputs, EachLoadsOrIsAFaultOfThePack) {
    std::vector<fs::path> inputs;
    for (const char* folder : {"fuzz/seeds/content", "tests/fixtures/content/crashes"}) {
        const fs::path path = fs::path(ZELVANE_SOURCE_DIR) / folder;
        // Either folder may be absent and is then passed over. The assertion after the loop keeps
        // the test from passing with no input at all.
        if (fs::is_directory(path))
            for (const auto& entry : fs::directory_iterator(path)) inputs.push_back(entry.path());
    }
    ASSERT_FALSE(inputs.empty());
    const fs::path pack = fs::temp_directory_path() / ("zelvane-fuzz-replay-" + std::to_string(::getpid()));
    // Done once, before the first input. The loop then writes the pack files anew for each input
    // into this same folder.
    Zelvane::Fuzzing::LinkDemoMedia(pack, fs::path(ZELVANE_SOURCE_DIR) / "content/demo");
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        // The braces make this a string built from the whole stream, with {} as the end iterator.
        // Together with binary mode they pass every byte on unchanged, zeros and line ends
        // included.
        Zelvane::Fuzzing::WritePackFiles(std::string{std::istreambuf_iterator<char>(in), {}}, pack);
        try {
            ContentPackLoader().Load(pack);
        } catch (const ContentError& error) {
            // A fault has to begin with the pack's path, so that it names a place in the pack.
            // Only ContentError is caught: any other exception leaves the test body and fails the
            // test.
            EXPECT_THAT(error.what(), ::testing::StartsWith(pack.string())) << input;
        }
    }
    // The demo pack as one input loads as the demo pack does.
    Zelvane::Fuzzing::WritePackFiles(
        Zelvane::Fuzzing::PackInputOf(fs::path(ZELVANE_SOURCE_DIR) / "content/demo"), pack);
    // The exact count shows that no picture is lost when the demo pack is turned into one input
    // and written out again. It has to change whenever a picture is added to or removed from the
    // demo's pictures.yaml.
    EXPECT_EQ(ContentPackLoader().Load(pack)->pictures.size(), 4u);
    fs::remove_all(pack);
}

} // namespace
