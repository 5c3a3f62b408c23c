#include "app/cli/ContentCheckCommand.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Zelvane::App;
using ::testing::HasSubstr;

namespace {

TEST(ContentCheckCommandTest, TheDemoPackIsDescribedAndPasses) {
    std::ostringstream out, err;
    const int code = ContentCheckCommand({std::string(ZELVANE_SOURCE_DIR) + "/content/demo"}, out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("page-01-embankment -> template EmbankmentContent"));
    EXPECT_THAT(out.str(), HasSubstr("page-04-tower -> no content"));
    EXPECT_THAT(out.str(), HasSubstr("poems: 24"));
    // Each printed page is scored for tracking; the demo's score above the warning line.
    EXPECT_THAT(out.str(), ::testing::ContainsRegex(
                               "page-02-bridge \\(0.3 m wide, 320x240 image, trackability [4-9][0-9]\\)"));
    EXPECT_THAT(out.str(), HasSubstr("no problems found"));
}

TEST(ContentCheckCommandTest, ABadPackListsEveryProblemAndExitsWith1) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zelvane-check-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "pack.yaml") << "name: Broken\n";
    std::ofstream(folder / "artists.yaml") << "artists:\n  - id: a\n    firstName: A\n    sex: Robot\n";
    std::ofstream(folder / "pictures.yaml") << "pictures:\n  - id: p\n    artist: a\n";
    std::ostringstream out, err;
    const int code = ContentCheckCommand({folder.string()}, out, err);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), (folder / "artists.yaml").string() +
                             ":4: field 'artists[0].sex': 'Robot' is not one of Male, Female, Arist\n" +
                             (folder / "content-map.yaml").string() + ": is missing from the content pack\n");
}

TEST(ContentCheckCommandTest, ADamagedTargetImageIsAFaultOfItsFieldWithNothingRawOnStderr) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zelvane-check-image-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::copy(std::string(ZELVANE_SOURCE_DIR) + "/content/demo", folder,
                          std::filesystem::copy_options::recursive);
    const auto image = folder / "images/bridge.png";
    const auto size = std::filesystem::file_size(image);
    std::filesystem::resize_file(image, size / 2);
    std::ostringstream out, err;
    ::testing::internal::CaptureStderr();
    const int code = ContentCheckCommand({folder.string()}, out, err);
    const std::string raw = ::testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(code, 1);
    EXPECT_THAT(err.str(),
                HasSubstr("field 'targets[1].image': 'images/bridge.png' cannot be decoded: damaged ("));
    EXPECT_EQ(raw, "");
}

} // namespace
