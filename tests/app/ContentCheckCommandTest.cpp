/*
 * Runs the content check inside the test process on a pack folder and compares its exit code and
 * the text of its two streams. What the pack holds goes to the first stream, faults and warnings
 * to the second; with --json both are in one document on the first. Faults give exit code 1, while
 * warnings alone leave it at 0. Tests of a sound pack read the demo in the source tree, and those
 * that need a change make it in a temporary pack before they run the check.
 */
#include "app/cli/ContentCheckCommand.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunSupport.h"
#include "app/services/EmbeddedServices.h"
#include "platform/render/Image.h"

using namespace Zelvane::App;
using ::testing::HasSubstr;

namespace {

// The pattern for page-02-bridge accepts a trackability of 40 to 99. The other measured numbers
// are left open, so a change in the recogniser need not break the test.
TEST(ContentCheckCommandTest, TheDemoPackIsDescribedAndPasses) {
    std::ostringstream out, err;
    const int code = ContentCheckCommand({std::string(ZELVANE_SOURCE_DIR) + "/content/demo"}, out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("page-01-embankment -> template EmbankmentContent"));
    EXPECT_THAT(out.str(), HasSubstr("page-04-tower -> no content"));
    EXPECT_THAT(out.str(), HasSubstr("poems: 24"));
    // Each printed page is scored for tracking, the demo's above the warning line, with
    // the smallest size it is recognised at.
    EXPECT_THAT(
        out.str(),
        ::testing::ContainsRegex(
            "page-02-bridge \\(0.3 m wide, 0.225 m tall, 320x240 image, trackability [4-9][0-9], recognised "
            "from [0-9]+ px of a 640 px frame: at 40 cm a print from [0-9.]+ cm wide, this one "
            "up to [0-9.]+ m away\\)"));
    // An exit code of 0 would also come with warnings; the empty stream shows that the demo has
    // none.
    EXPECT_EQ(err.str(), "");
    EXPECT_THAT(out.str(), HasSubstr("no problems found"));
}

// A pack with a bad field and a missing file; removed when the test ends.
struct BrokenPack {
    // The folder member is declared further down but is set before this body runs. Clearing it
    // first removes what a killed run with the same process id may have left.
    BrokenPack() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Each stream here is a temporary that closes at the end of its statement, so the files
        // are complete on disk before the check reads them.
        std::ofstream(folder / "pack.yaml") << "name: Broken\n";
        // The bad value is on the fourth line of the file, the number the expected messages give.
        std::ofstream(folder / "artists.yaml") << "artists:\n  - id: a\n    firstName: A\n    sex: Robot\n";
        // No content-map.yaml is written, and that makes the second problem.
        std::ofstream(folder / "pictures.yaml") << "pictures:\n  - id: p\n    artist: a\n";
    }
    // Runs on an early return from a failed ASSERT too, so the folder does not outlive the test.
    ~BrokenPack() { std::filesystem::remove_all(folder); }
    // The process id keeps test processes that run side by side apart. Two of these alive in one
    // process would share a folder, and the first to go would delete it under the other.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zelvane-check-" + std::to_string(::getpid()));
};

TEST(ContentCheckCommandTest, ABadPackListsEveryProblemAndExitsWith1) {
    const BrokenPack pack;
    const auto& folder = pack.folder;
    std::ostringstream out, err;
    const int code = ContentCheckCommand({folder.string()}, out, err);
    EXPECT_EQ(code, 1);
    // The comparison is exact: the check must go on after the bad field to find the missing file,
    // and must report the two in this order.
    EXPECT_EQ(err.str(), (folder / "artists.yaml").string() +
                             ":4: field 'artists[0].sex': 'Robot' is not one of Male, Female, Arist\n" +
                             (folder / "content-map.yaml").string() + ": is missing from the content pack\n");
}

TEST(ContentCheckCommandTest, ADamagedTargetImageIsAFaultOfItsFieldWithNothingRawOnStderr) {
    const RunSupport::DemoPackCopy pack("check-image");
    const auto image = pack.root() / "images/bridge.png";
    // Half of the file keeps the start that marks it as a PNG but loses picture data, so the fault
    // is "damaged" and not an unknown type.
    std::filesystem::resize_file(image, std::filesystem::file_size(image) / 2);
    std::ostringstream out, err;
    ::testing::internal::CaptureStderr();
    const int code = ContentCheckCommand({pack.root().string()}, out, err);
    // This holds what went to the process's own stderr, past the err stream, for instance straight
    // from an image library. Reading it also ends the capture, which has to happen before the test
    // returns.
    const std::string raw = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_THAT(err.str(),
                HasSubstr("field 'targets[1].image': 'images/bridge.png' cannot be decoded: damaged ("));
    EXPECT_EQ(raw, "");
}

TEST(ContentCheckCommandTest, JsonHoldsWhatThePackHoldsOrItsProblems) {
    std::ostringstream out, err;
    // An ASSERT, because there is no use in parsing the output of a failed run.
    ASSERT_EQ(ContentCheckCommand({std::string(ZELVANE_SOURCE_DIR) + "/content/demo", "--json"}, out, err), 0)
        << err.str();
    const auto demo = nlohmann::json::parse(out.str());
    EXPECT_EQ(demo["pack"]["name"], "Demo calendar 2026");
    EXPECT_EQ(demo["pack"]["pictures"].size(), 4u);
    EXPECT_EQ(demo["pack"]["pictures"][1]["headline"], "Набережная на рассвете");
    const auto& tower = demo["pack"]["referenceImages"][3];
    EXPECT_EQ(tower["name"], "page-04-tower");
    // A page without content has null here, where the plain text says "no content".
    EXPECT_TRUE(tower["template"].is_null());
    EXPECT_EQ(demo["pack"]["targets"][1]["name"], "page-02-bridge");
    // Exact comparison of doubles works because 0.3 parsed from the text is the same double as the
    // literal. A float widened on its way out, 0.3000000119, would fail.
    EXPECT_EQ(demo["pack"]["targets"][1]["width"], 0.3);
    EXPECT_EQ(demo["pack"]["targets"][1]["height"], 0.225);
    EXPECT_EQ(demo["pack"]["targets"][1]["image"]["width"], 320);
    EXPECT_GE(demo["pack"]["targets"][1]["trackability"], 40);
    // The smallest recognised size, and what it means for a print at reading distance.
    const auto& reach = demo["pack"]["targets"][1]["recognisedFrom"];
    ASSERT_TRUE(reach.is_object()) << reach;
    // The bounds are a tenth and three quarters of the 640 px frame.
    EXPECT_GE(reach["pixels"], 64);
    EXPECT_LE(reach["pixels"], 480);
    // At the distance used, the full 640 px span 46.19 cm, so the size in print is that share of
    // it. For 128 px it is 46.19 * 0.2 = 9.238, printed as 9.2; the tolerance of 0.05 is half of
    // the last printed digit.
    EXPECT_NEAR(reach["printCentimetres"].get<double>(), 46.19 * reach["pixels"].get<double>() / 640, 0.05);
    // Both printed rounded (to a millimetre and a centimetre): within what the rounding leaves.
    const double centimetres = reach["printCentimetres"].get<double>();
    // Size in the frame shrinks in step with distance. If 9.2 cm is enough at 0.4 m, a 30 cm print
    // is enough up to 0.4 * 30 / 9.2 = 1.304 m. The tolerance adds 0.005 for the rounded metres to
    // the error carried over from the rounded centimetres, here 12 * 0.05 / 84.64, about 0.007.
    EXPECT_NEAR(reach["reachMetres"].get<double>(), 0.4 * 30 / centimetres,
                0.005 + 0.4 * 30 * 0.05 / (centimetres * centimetres));
    EXPECT_EQ(demo["pack"]["legacyMenu"]["poems"], 24);
    EXPECT_TRUE(demo["problems"].empty());

    // With --json the problems move into the document and stderr stays empty, but the exit code is
    // still 1.
    const BrokenPack pack;
    std::ostringstream badOut, badErr;
    EXPECT_EQ(ContentCheckCommand({pack.folder.string(), "--json"}, badOut, badErr), 1);
    EXPECT_EQ(badErr.str(), "");
    const auto bad = nlohmann::json::parse(badOut.str());
    ASSERT_EQ(bad["problems"].size(), 2u);
    // The whole object is compared, so a key added to a problem has to be added here too.
    EXPECT_EQ(bad["problems"][0], nlohmann::json({{"file", (pack.folder / "artists.yaml").string()},
                                                  {"line", 4},
                                                  {"column", nullptr}, // only a syntax fault names one
                                                  {"field", "artists[0].sex"},
                                                  {"message", "'Robot' is not one of Male, Female, Arist"}}));
    EXPECT_EQ(bad["problems"][1]["file"], (pack.folder / "content-map.yaml").string());
    // A missing file has no line to point at, so the value is null and not 0.
    EXPECT_TRUE(bad["problems"][1]["line"].is_null());
    EXPECT_EQ(bad["problems"][1]["message"], "is missing from the content pack");
}

// A fragment a template names must be in videos/ (what the embedded store serves), or at the
// video store the check is pointed at.
TEST(ContentCheckCommandTest, AFragmentInNeitherVideosNorTheVideoStoreIsAFaultOfItsTemplate) {
    const RunSupport::DemoPackCopy pack("check-fragments");
    std::filesystem::remove(pack.root() / "videos/embankment-boats.mp4");
    // One service has the untouched demo behind it, the other the copy that has just lost the
    // fragment. Both must live until the loop ends, as the cases ask them over HTTP.
    const EmbeddedServices complete(std::string(ZELVANE_SOURCE_DIR) + "/content/demo"), lacking(pack.root());
    const std::string where =
        (pack.root() / "templates.yaml").string() +
        ":12: field 'templates[0].components[0].urls[2]': fragment 'embankment-boats' is "
        "not in videos/";
    // The options go after the pack's folder, and err is again the whole of stderr.
    struct Case {
        const char* what;
        std::vector<std::string> options;
        int code;
        std::string err;
    };
    // The pack is the same in all three cases and only the place to look changes. A store that has
    // the fragment clears the fault fully; one that answers 404 keeps it and adds the address that
    // was tried.
    const std::vector<Case> cases = {
        {"the pack alone",
         {},
         1,
         where + " (the embedded video store serves only that folder; --video-url names another store)\n"},
        {"a store that has it", {"--video-url", complete.VideoStoreUrl()}, 0, ""},
        {"a store that lacks it",
         {"--video-url", lacking.VideoStoreUrl()},
         1,
         where + " and the video store does not have it (" + lacking.VideoStoreUrl() +
             "embankment-boats.mp4: HTTP 404)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = {pack.root().string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::ostringstream out, err;
        EXPECT_EQ(ContentCheckCommand(arguments, out, err), c.code);
        EXPECT_EQ(err.str(), c.err);
    }
}

// Texts of a pack reach the terminal escaped, in what it holds and in its faults alike.
TEST(ContentCheckCommandTest, PackTextsAreEscapedAsTheTimelineEscapesThem) {
    const RunSupport::DemoPackCopy pack("check-escapes");
    // The file gets a backslash and an e, which YAML turns into the escape character inside double
    // quotes. The pack therefore holds a real control character, and the check must print it as
    // the four characters \x1b.
    pack.Replace("pictures.yaml", "headline: Набережная на рассвете", "headline: \"Clear\\e[2J\\e[31m\"");
    std::ostringstream out, err;
    ASSERT_EQ(ContentCheckCommand({pack.root().string()}, out, err), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("\"Clear\\x1b[2J\\x1b[31m\""));
    // Looks for the raw byte anywhere in the output, so colour codes of the check's own would fail
    // this too.
    EXPECT_EQ(out.str().find('\x1b'), std::string::npos);

    // A template name that matches nothing sends the text down the path for faults, which has to
    // escape it as well.
    pack.Replace("content-map.yaml", "template: EmbankmentContent", "template: \"Embankment\\e[2J\"");
    std::ostringstream badOut, badErr;
    EXPECT_EQ(ContentCheckCommand({pack.root().string()}, badOut, badErr), 1);
    EXPECT_THAT(badErr.str(), HasSubstr("unknown template 'Embankment\\x1b[2J'"));
    EXPECT_EQ(badErr.str().find('\x1b'), std::string::npos);
}

// A page's picture saved again for a new page (its bytes differ, its pixels do not): the check
// says the two cannot be told apart, and its report shows every page with its features and rating.
TEST(ContentCheckCommandTest, TwoPagesTooAlikeAreWarnedOfAndTheReportShowsEveryPage) {
    const RunSupport::DemoPackCopy pack("alike");
    namespace Render = Zelvane::Platform::Render;
    // Decoding and saving again gives a new file with the same pixels, so comparing the files'
    // bytes would not find the pair.
    Render::SavePng(Render::LoadImageFile((pack.root() / "images/bridge.png").string()),
                    (pack.root() / "images/harbour.png").string());
    // Appending works only while the list of targets is the last thing in the file and uses this
    // indent. The new entry becomes the fifth target.
    std::ofstream(pack.root() / "targets.yaml", std::ios::app)
        << "  - name: page-05-harbour\n    image: images/harbour.png\n    size: 0.30\n";
    const std::filesystem::path report = pack.root() / "report";
    std::ostringstream out, err;
    // Two pages that are too alike are a warning, so the exit code stays 0.
    ASSERT_EQ(ContentCheckCommand({pack.root().string(), "--report", report.string()}, out, err), 0)
        << err.str();
    EXPECT_THAT(err.str(),
                HasSubstr("warning: reference images 'page-02-bridge' and 'page-05-harbour' are too "
                          "alike to tell apart"));
    // A page unlike the others must not be drawn into a pair.
    EXPECT_THAT(err.str(), ::testing::Not(HasSubstr("'page-01-embankment' and")));
    EXPECT_THAT(out.str(), HasSubstr("report written to " + (report / "index.html").string()));
    std::ifstream html(report / "index.html");
    const std::string index{std::istreambuf_iterator<char>(html), std::istreambuf_iterator<char>()};
    // Four demo pages and the added one, numbered from 1. The size limit catches a page written as
    // an empty or nearly empty picture; a missing one makes file_size() throw.
    for (int page = 1; page <= 5; ++page) {
        const std::string png = "page-" + std::to_string(page) + ".png";
        EXPECT_THAT(index, HasSubstr("<img src=\"" + png + "\"")) << png;
        EXPECT_GT(std::filesystem::file_size(report / png), 1000u) << png;
    }
    EXPECT_THAT(index, HasSubstr("too alike to tell from page-05-harbour"));

    // The same facts in JSON: each target's reasons, the pages it is confused with, its report page.
    std::ostringstream json, jsonErr;
    // Writes into the same report folder a second time, so the check has to cope with one that is
    // already there.
    ASSERT_EQ(
        ContentCheckCommand({pack.root().string(), "--json", "--report", report.string()}, json, jsonErr), 0);
    const auto checked = nlohmann::json::parse(json.str());
    const auto& bridge = checked["pack"]["targets"][1];
    EXPECT_EQ(bridge["alike"], nlohmann::json::array({"page-05-harbour"}));
    // A page that resembles no other has an empty list, not null, so a reader can loop over it
    // without a test.
    EXPECT_EQ(checked["pack"]["targets"][0]["alike"], nlohmann::json::array());
    // Report pages count from 1 and targets from 0: targets[1] has page-2.png.
    EXPECT_EQ(bridge["report"], (report / "page-2.png").string());
    EXPECT_GT(bridge["features"], 300);
    // 320 px printed 30 cm wide is far below a print's resolution.
    EXPECT_THAT(bridge["reasons"].dump(),
                HasSubstr("picture too small for its print size (320 px across 30 cm"));
    EXPECT_THAT(checked["warnings"].dump(), HasSubstr("too alike to tell apart"));
}

// The demo's pictures are 320x240, printed 0.30 m wide: 0.225 m tall.
TEST(ContentCheckCommandTest, APrintedHeightThePictureDoesNotFitIsWarnedOfAndAFaultyOneRefused) {
    const RunSupport::DemoPackCopy pack("check-height");
    struct Case {
        const char* height;
        bool warned;
    };
    // 0.228 is 3 mm off the expected 0.225, about 1.3 percent, and passes quietly. 0.20 is 25 mm
    // off, about 11 percent, and is warned of. The allowance lies between the two, and 0.30 shows
    // that too tall counts as well as too short.
    for (const Case& c :
         {Case{"0.225", false}, Case{"0.228", false}, Case{"0.20", true}, Case{"0.30", true}}) {
        pack.Replace("targets.yaml", "height: ", std::string("height: ") + c.height + " #");
        std::ostringstream out, err;
        ASSERT_EQ(ContentCheckCommand({pack.root().string()}, out, err), 0) << err.str();
        // Stops just before the printed height, so one text serves for all the rows.
        const std::string warning = (pack.root() / "targets.yaml").string() +
                                    ":8: field 'targets[0].height': target 'page-01-embankment': its picture "
                                    "(320x240) printed 0.300 m wide is 0.225 m tall, not the printed ";
        EXPECT_EQ(err.str().find(warning) != std::string::npos, c.warned) << c.height << "\n" << err.str();
        EXPECT_THAT(err.str(), ::testing::Not(HasSubstr("page-02-bridge': its picture"))) << c.height;
        if (c.warned) {
            std::ostringstream json, jsonErr;
            ASSERT_EQ(ContentCheckCommand({pack.root().string(), "--json"}, json, jsonErr), 0);
            const auto checked = nlohmann::json::parse(json.str());
            // The JSON keeps the height the pack states, not the 0.225 worked out from the
            // picture.
            EXPECT_EQ(checked["pack"]["targets"][0]["height"], std::stod(c.height));
            EXPECT_THAT(checked["warnings"].dump(), HasSubstr("it would come out stretched or cut"))
                << c.height;
        }
    }
    // A height of 0 is no mere mismatch: it is refused with exit code 1, at the same line and
    // field.
    pack.Replace("targets.yaml", "height: ", "height: 0 #");
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheckCommand({pack.root().string()}, out, err), 1);
    EXPECT_THAT(err.str(),
                HasSubstr(":8: field 'targets[0].height': must be above 0 (the printed height in metres)"));
}

TEST(ContentCheckCommandTest, ALegacyFileThatIsAFolderIsReportedWithExitCode1) {
    const RunSupport::DemoPackCopy pack("check-folder");
    // The file has to go first, since a folder cannot be made where a file of that name exists.
    std::filesystem::remove(pack.root() / "menu.yaml");
    std::filesystem::create_directory(pack.root() / "menu.yaml");
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheckCommand({pack.root().string()}, out, err), 1);
    // This is the whole of stderr, so the folder must not be reported as a missing file as well.
    EXPECT_EQ(err.str(), (pack.root() / "menu.yaml").string() + ": cannot be read (it is a folder)\n");
}

// The menu fetches its pictures while it runs; the check finds one that is no image before.
TEST(ContentCheckCommandTest, AMenuPictureOfTheAssetsThatIsNoImageIsAFault) {
    const RunSupport::DemoPackCopy pack("check-assets");
    // The name says JPEG but the bytes are HTML, as when an error page was saved in place of the
    // picture. The check has to judge by the bytes.
    std::ofstream(pack.root() / "assets/m7.jpg") << "<html>404 Not Found</html>";
    std::ofstream(pack.root() / "assets/notes.txt") << "not the menu's"; // other files are not its business
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheckCommand({pack.root().string()}, out, err), 1);
    // The exact comparison also proves that notes.txt, which is no image either, is passed over.
    EXPECT_EQ(err.str(), (pack.root() / "assets/m7.jpg").string() +
                             ": cannot be decoded: not an image (unknown image type)\n");
}

} // namespace
