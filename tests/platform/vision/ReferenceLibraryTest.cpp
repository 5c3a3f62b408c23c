#include "platform/vision/ReferenceLibrary.h"

#include <fstream>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "SyntheticScene.h"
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
    for (const auto& file : {folder / "missing.png", folder / "broken.png"}) {
        try {
            ReferenceLibrary().Add("page", file, 0.3f);
            ADD_FAILURE() << file;
        } catch (const VisionException& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    }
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

} // namespace
} // namespace Zelvane::Platform::Vision
