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
    for (int y = 0; y < sky.rows; ++y) sky.row(y).setTo(cv::Scalar(200 - y / 3, 170 - y / 4, 120));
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
    ASSERT_TRUE(std::regex_search(text, score, std::regex(R"(page-04-tower \(.*trackability (\d+)\))")))
        << text;
    EXPECT_LT(std::stoi(score[1]), 40);
    EXPECT_THAT(err.str(), HasSubstr("warning: reference image 'page-04-tower' scores " + score[1].str() +
                                     " for tracking (below 40)"));
    // Only the poor page is warned about.
    EXPECT_THAT(err.str(), Not(HasSubstr("page-01-embankment")));
}

} // namespace
