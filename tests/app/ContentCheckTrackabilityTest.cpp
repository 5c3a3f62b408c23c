// `zelvane content check` on a pack whose printed page gives the camera little to hold on to.

#include <filesystem>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <unistd.h>

#include "app/cli/ContentCheckCommand.h"

using namespace Zelvane::App;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

TEST(ContentCheckTrackabilityTest, APoorlyTrackablePageIsScoredLowAndWarnedAboutWithoutFailingThePack) {
    const fs::path folder =
        fs::temp_directory_path() / ("zelvane-trackability-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content/demo", folder, fs::copy_options::recursive);
    // A smooth sky with one soft blob: no corners to recognise it by.
    cv::Mat sky(240, 320, CV_8UC3);
    for (int y = 0; y < sky.rows; ++y) {
        const int red = 200 - y / 3, green = 170 - y / 4;
        sky.row(y).setTo(cv::Scalar(red, green, 120));
    }
    cv::circle(sky, {220, 70}, 30, cv::Scalar(230, 230, 240), cv::FILLED);
    cv::GaussianBlur(sky, sky, {0, 0}, 12);
    ASSERT_TRUE(cv::imwrite((folder / "images/tower.png").string(), sky));

    std::ostringstream out, err;
    const int code = ContentCheckCommand({folder.string()}, out, err);
    fs::remove_all(folder);

    EXPECT_EQ(code, 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("no problems found"));
    std::smatch score;
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, score, std::regex(R"(page-04-tower \(.*trackability (\d+)[,)])")))
        << text;
    EXPECT_LT(std::stoi(score[1]), 40);
    EXPECT_THAT(err.str(), HasSubstr("warning: reference image 'page-04-tower' scores " + score[1].str() +
                                     " for tracking (below 40)"));
    // Only the poor page is warned about.
    EXPECT_THAT(err.str(), Not(HasSubstr("page-01-embankment")));
}

// Wallpaper has features everywhere, so the score lets it through; it is warned about
// all the same, and the reach stated for each page fits its recognised size.
TEST(ContentCheckTrackabilityTest, ARepeatingPageIsWarnedAboutAndEveryPageGetsItsReach) {
    const fs::path folder = fs::temp_directory_path() / ("zelvane-repeats-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content/demo", folder, fs::copy_options::recursive);
    // The market page's middle, tiled four by four like wallpaper.
    const cv::Mat market = cv::imread((folder / "images/market.png").string());
    const cv::Mat tile = market(cv::Rect(120, 90, 80, 60)).clone();
    cv::Mat wallpaper(240, 320, CV_8UC3);
    for (int y = 0; y < 240; y += 60)
        for (int x = 0; x < 320; x += 80) tile.copyTo(wallpaper(cv::Rect(x, y, 80, 60)));
    ASSERT_TRUE(cv::imwrite((folder / "images/market.png").string(), wallpaper));

    std::ostringstream out, err;
    const int code = ContentCheckCommand({folder.string()}, out, err);
    fs::remove_all(folder);

    EXPECT_EQ(code, 0) << err.str();
    // Its parts are taken for each other, so it is not even recognised.
    EXPECT_EQ(
        err.str(),
        "warning: reference image 'page-03-market' repeats its texture (a grid, tiles, a pattern): its parts "
        "can be taken for each other\nwarning: reference image 'page-03-market' is not recognised even at "
        "480 px of a 640 px frame\n");
    EXPECT_THAT(out.str(),
                ::testing::ContainsRegex("page-03-market .*, not recognised at 480 px of a 640 px frame\\)"));
    const std::string text = out.str();
    const std::regex line(
        R"((page-0\d-\w+) \(0.3 m wide, .*trackability (\d+)(, recognised from (\d+) px of a 640 )"
        R"(px frame: at 40 cm a print from ([\d.]+) cm wide, this one up to ([\d.]+) m away)?)");
    int pages = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it, ++pages) {
        const std::smatch& page = *it;
        SCOPED_TRACE(page.str());
        if (page[1] == "page-03-market") {
            EXPECT_GE(std::stoi(page[2]), 40);
            EXPECT_FALSE(page[3].matched);
            continue;
        }
        ASSERT_TRUE(page[3].matched);
        // 46.2 cm seen across 640 px at 40 cm; a 30 cm print reaches 40 cm times 30 over that.
        const double pixels = std::stod(page[4]), centimetres = std::stod(page[5]),
                     metres = std::stod(page[6]);
        EXPECT_NEAR(centimetres, 46.188 * pixels / 640, 0.05);
        // Both printed rounded: within what the rounding leaves.
        EXPECT_NEAR(metres, 0.4 * 30 / centimetres, 0.005 + 0.4 * 30 * 0.05 / (centimetres * centimetres));
    }
    EXPECT_EQ(pages, 4) << text;
}

} // namespace
