#include "platform/vision/ReferenceLibrary.h"

#include <fstream>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "SyntheticScene.h"
#include "VisionTestSupport.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {
namespace {

class ReferenceLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zelvane-vision-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "cache");
        image = folder / "page.png";
        cv::imwrite(image.string(), Testing::MakePicture({320, 240}, 5));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path CacheFile() const {
        return std::filesystem::directory_iterator(folder / "cache")->path();
    }

    std::filesystem::path folder, image;
};

TEST_F(ReferenceLibraryTest, FeaturesAreBuiltOnceAndReadBackFromTheCacheByContent) {
    const ReferencePicture built = ReferenceLibrary(folder / "cache").Add("page", image, 0.3f);
    EXPECT_FALSE(built.fromCache);
    EXPECT_GT(built.keypoints.size(), 300u);

    const ReferencePicture cached = ReferenceLibrary(folder / "cache").Add("again", image, 0.2f);
    EXPECT_TRUE(cached.fromCache);
    EXPECT_EQ(cached.name, "again");
    EXPECT_FLOAT_EQ(cached.widthMetres, 0.2f);
    EXPECT_EQ(cached.size, built.size);
    EXPECT_EQ(cached.trackability, built.trackability);
    ASSERT_EQ(cached.keypoints.size(), built.keypoints.size());
    EXPECT_EQ(cached.keypoints[7].pt, built.keypoints[7].pt);
    EXPECT_EQ(cv::norm(cached.descriptors, built.descriptors, cv::NORM_HAMMING), 0);
    EXPECT_EQ(cached.corners, built.corners);
    EXPECT_EQ(cv::norm(cached.image, built.image, cv::NORM_INF), 0);
    EXPECT_EQ(cached.imageScale, built.imageScale);

    // A different picture under the same file name is a different key.
    cv::imwrite(image.string(), Testing::MakePicture({320, 240}, 6));
    EXPECT_FALSE(ReferenceLibrary(folder / "cache").Add("page", image, 0.3f).fromCache);
}

TEST_F(ReferenceLibraryTest, ADamagedCacheFileIsRebuiltNotTrusted) {
    ReferenceLibrary(folder / "cache").Add("page", image, 0.3f);
    const auto file = CacheFile();
    for (const std::string damage : {"truncate", "garbage"}) {
        if (damage == "truncate")
            std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        else
            std::ofstream(file, std::ios::binary) << "ZVRF this is not a feature file";
        const ReferencePicture picture = ReferenceLibrary(folder / "cache").Add("page", image, 0.3f);
        EXPECT_FALSE(picture.fromCache) << damage;
        EXPECT_GT(picture.keypoints.size(), 300u) << damage;
        EXPECT_TRUE(ReferenceLibrary(folder / "cache").Add("page", image, 0.3f).fromCache) << damage;
    }
}

TEST_F(ReferenceLibraryTest, UnreadableImagesFailNamingTheFile) {
    std::ofstream(folder / "broken.png") << "not a png";
    cv::imwrite((folder / "sliver.png").string(),
                cv::Mat(1, 200, CV_8UC1, cv::Scalar(90))); // no room for a feature
    for (const auto& file : {folder / "missing.png", folder / "broken.png", folder / "sliver.png"}) {
        try {
            ReferenceLibrary().Add("page", file, 0.3f);
            ADD_FAILURE() << file;
        } catch (const VisionException& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    }
}

TEST_F(ReferenceLibraryTest, APictureTooSmallToTrackIsRefusedBeforeOpenCvSeesIt) {
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(2, 1), cv::Size(64, 63)})
        EXPECT_THROW(ReferenceLibrary().Add("tiny", cv::Mat(size, CV_8UC1, cv::Scalar(90)), 0.3f),
                     VisionException)
            << size;
    EXPECT_NO_THROW(ReferenceLibrary().Add("least", Testing::MakePicture({64, 64}, 5), 0.3f));
}

// Texture everywhere scores well; flat paint, texture in one corner or a repeated tile do not.
TEST_F(ReferenceLibraryTest, TrackabilityRewardsManyWellSpreadDistinctFeatures) {
    const cv::Mat textured = Testing::MakePicture({320, 240}, 9);
    const cv::Mat flat(240, 320, CV_8UC3, cv::Scalar(40, 120, 200));
    cv::Mat corner = flat.clone();
    textured(cv::Rect(0, 0, 100, 80)).copyTo(corner(cv::Rect(0, 0, 100, 80)));
    cv::Mat tiled(240, 320, CV_8UC3);
    const cv::Mat tile = textured(cv::Rect(0, 0, 40, 40));
    for (int y = 0; y < 240; y += 40)
        for (int x = 0; x < 320; x += 40) tile.copyTo(tiled(cv::Rect(x, y, 40, 40)));

    ReferenceLibrary library;
    const int good = library.Add("textured", textured, 0.3f).trackability;
    EXPECT_GE(good, 60);
    EXPECT_EQ(library.Add("flat", flat, 0.3f).trackability, 0);
    EXPECT_LT(library.Add("corner", corner, 0.3f).trackability, ReferenceLibrary::kTrackabilityWarning);
    EXPECT_LT(library.Add("tiled", tiled, 0.3f).trackability, good - 15);
}

// A print-size file is described at the size a page has in a frame, in the file's own pixels.
TEST_F(ReferenceLibraryTest, APrintSizePageIsDescribedAtWorkingSizeInTheFilesPixels) {
    const cv::Mat print = Testing::MakePicture({3000, 2000}, 12);
    cv::imwrite(image.string(), print);
    const ReferencePicture built = ReferenceLibrary(folder / "cache").Add("print", image, 0.4f);
    EXPECT_EQ(built.size, cv::Size(3000, 2000));
    EXPECT_EQ(built.image.size(), cv::Size(ReferenceLibrary::kWorkingSide, 427));
    EXPECT_NEAR(built.imageScale, ReferenceLibrary::kWorkingSide / 3000.0, 1e-9);
    // The working set and the small set, both spread over the whole file.
    EXPECT_GT(built.keypoints.size(), std::size_t(ReferenceLibrary::kFeatures));
    float right = 0, bottom = 0;
    for (const cv::KeyPoint& point : built.keypoints) {
        right = std::max(right, point.pt.x);
        bottom = std::max(bottom, point.pt.y);
    }
    EXPECT_GT(right, 2700);
    EXPECT_LT(right, 3000);
    EXPECT_GT(bottom, 1700);
    ASSERT_FALSE(built.corners.empty());
    for (const cv::Point2f& corner : built.corners)
        EXPECT_TRUE(cv::Rect2f(0, 0, 3000, 2000).contains(corner));

    // Read back without decoding the file again, everything the tracker needs is there.
    const ReferencePicture cached = ReferenceLibrary(folder / "cache").Add("print", image, 0.4f);
    EXPECT_TRUE(cached.fromCache);
    EXPECT_EQ(cached.size, built.size);
    EXPECT_EQ(cached.keypoints.size(), built.keypoints.size());
    EXPECT_EQ(cached.image.size(), built.image.size());
    EXPECT_EQ(cached.corners.size(), built.corners.size());
}

TEST_F(ReferenceLibraryTest, TexturesThatRepeatAreToldFromPictures) {
    cv::Mat chessboard(480, 640, CV_8U), grid(480, 640, CV_8U, cv::Scalar(230)), tiles(480, 640, CV_8UC3);
    for (int y = 0; y < chessboard.rows; ++y)
        for (int x = 0; x < chessboard.cols; ++x)
            chessboard.at<unsigned char>(y, x) = (x / 40 + y / 40) % 2 * 255;
    for (int at = 0; at < 640; at += 32) {
        cv::line(grid, {at, 0}, {at, 480}, cv::Scalar(20), 2);
        cv::line(grid, {0, at}, {640, at}, cv::Scalar(20), 2);
    }
    const cv::Mat tile = Testing::MakePicture({80, 80}, 3);
    for (int y = 0; y < 480; y += 80)
        for (int x = 0; x < 640; x += 80) tile.copyTo(tiles(cv::Rect(x, y, 80, 80)));
    const struct {
        const char* what;
        cv::Mat image;
        bool repeats;
    } cases[] = {
        {"chessboard", chessboard, true},
        {"grid of lines", grid, true},
        {"tiled picture", tiles, true},
        {"made picture", Testing::MakePicture({640, 480}, 4), false},
        {"demo embankment", cv::imread(Testing::DemoPictures()[0].file.string()), false},
        {"demo tower (rows of windows, not a lattice)", cv::imread(Testing::DemoPictures()[3].file.string()),
         false},
    };
    for (const auto& c : cases) {
        cv::Mat gray = c.image;
        if (gray.channels() == 3) cv::cvtColor(c.image, gray, cv::COLOR_BGR2GRAY);
        EXPECT_EQ(ReferenceLibrary::RepeatsTexture(gray), c.repeats) << c.what;
    }
}

} // namespace
} // namespace Zelvane::Platform::Vision
