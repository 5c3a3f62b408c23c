#include "platform/vision/ReferenceLibrary.h"

#include <fstream>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "SyntheticScene.h"
#include "VisionTestSupport.h"
#include "platform/vision/ReferenceIndex.h"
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
        std::filesystem::create_directories(folder);
        image = folder / "page.png";
        other = folder / "other.png";
        cache = folder / "cache" / "pack.cache";
        cv::imwrite(image.string(), Testing::MakePicture({320, 240}, 5));
        cv::imwrite(other.string(), Testing::MakePicture({320, 240}, 7));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::shared_ptr<ReferenceLibrary> Load(const std::string& name = "page", float width = 0.3f) const {
        return ReferenceLibrary::Load({{name, image, width}, {"other", other, 0.25f}}, cache);
    }

    std::filesystem::path folder, image, other, cache;
};

void ExpectSameFeatures(const ReferencePicture& a, const ReferencePicture& b) {
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.trackability, b.trackability);
    EXPECT_EQ(a.repeats, b.repeats);
    ASSERT_EQ(a.features(), b.features());
    for (std::size_t i = 0; i < a.features(); i += 37) EXPECT_EQ(a.Point(i), b.Point(i));
    EXPECT_EQ(cv::norm(a.descriptors, b.descriptors, cv::NORM_HAMMING), 0);
    EXPECT_EQ(a.Corners(), b.Corners());
}

TEST_F(ReferenceLibraryTest, FeaturesAreBuiltOnceAndReadBackFromTheCacheFileByContent) {
    const auto built = Load();
    EXPECT_FALSE(built->pictures()[0].fromCache);
    EXPECT_GT(built->pictures()[0].features(), 300u);
    EXPECT_TRUE(built->mapped()); // this start already reads what later ones will

    const auto cached = Load("again", 0.2f);
    EXPECT_TRUE(cached->mapped());
    const ReferencePicture& picture = cached->pictures()[0];
    EXPECT_TRUE(picture.fromCache);
    EXPECT_EQ(picture.name, "again");
    EXPECT_FLOAT_EQ(picture.widthMetres, 0.2f);
    ExpectSameFeatures(picture, built->pictures()[0]);
    EXPECT_EQ(cached->index().indexedFeatures(), built->index().indexedFeatures());

    // A different picture under the same file name is a different key; the other
    // picture's features still come from the file.
    cv::imwrite(image.string(), Testing::MakePicture({320, 240}, 6));
    const auto changed = Load();
    EXPECT_FALSE(changed->pictures()[0].fromCache);
    EXPECT_TRUE(changed->pictures()[1].fromCache);
    ExpectSameFeatures(changed->pictures()[1], built->pictures()[1]);
    EXPECT_TRUE(Load()->pictures()[0].fromCache);
}

// Each write goes through a partial file of its own: what another run left half written
// beside the cache (or is writing there now) neither blocks the write nor gets into it.
TEST_F(ReferenceLibraryTest, TheCacheFileIsWrittenThroughAPartialFileOfItsOwn) {
    std::filesystem::create_directories(cache.string() + ".partial"); // a name a fixed scheme would take
    Load();
    EXPECT_TRUE(Load()->pictures()[0].fromCache);
    for (const auto& entry : std::filesystem::directory_iterator(cache.parent_path()))
        EXPECT_TRUE(entry.path() == cache || entry.path().string() == cache.string() + ".partial")
            << entry.path() << " left behind";
}

TEST_F(ReferenceLibraryTest, ADamagedCacheFileIsRebuiltNotTrusted) {
    // Built in memory to compare with: a mapped library would see the damage done to its file.
    const auto good = ReferenceLibrary::Load({{"page", image, 0.3f}}, std::nullopt);
    Load();
    const auto size = std::filesystem::file_size(cache);
    const auto damage = [&](const std::string& how) {
        if (how == "truncated") {
            std::filesystem::resize_file(cache, size / 2);
        } else if (how == "garbage") {
            std::ofstream(cache, std::ios::binary) << "ZVRL this is not a feature file";
        } else {
            // The header as it was, every byte after it wrong: ids and offsets out of range.
            std::fstream file(cache, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(256);
            const std::string ones(size - 256, '\xff');
            file.write(ones.data(), std::streamsize(ones.size()));
        }
    };
    for (const std::string how : {"truncated", "garbage", "scrambled"}) {
        damage(how);
        const auto rebuilt = Load();
        EXPECT_FALSE(rebuilt->pictures()[0].fromCache) << how;
        ExpectSameFeatures(rebuilt->pictures()[0], good->pictures()[0]);
        EXPECT_TRUE(Load()->pictures()[0].fromCache) << how;
    }
}

TEST_F(ReferenceLibraryTest, UnreadableImagesFailNamingTheFile) {
    std::ofstream(folder / "broken.png") << "not a png";
    cv::imwrite((folder / "sliver.png").string(),
                cv::Mat(1, 200, CV_8UC1, cv::Scalar(90))); // no room for a feature
    for (const auto& file : {folder / "missing.png", folder / "broken.png", folder, folder / "sliver.png"}) {
        try {
            ReferenceLibrary::Load({{"page", file, 0.3f}}, cache);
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

// The alignment image is made from the file when first asked for, at the working size.
TEST_F(ReferenceLibraryTest, AnAlignmentImageIsMadeFromThePicturesFileWhenNeeded) {
    const auto library = Load();
    const AlignmentImage alignment = library->Alignment(0);
    ASSERT_FALSE(alignment.gray.empty());
    EXPECT_EQ(alignment.gray.size(), cv::Size(320, 240));
    EXPECT_EQ(alignment.scale, 1);
    cv::Mat expected;
    cv::cvtColor(cv::imread(image.string()), expected, cv::COLOR_BGR2GRAY);
    EXPECT_LE(cv::norm(alignment.gray, expected, cv::NORM_INF), 1);
    // A file gone since its features were built cannot be aligned, and says so by an empty image.
    std::filesystem::remove(other);
    EXPECT_TRUE(library->Alignment(1).gray.empty());
}

// Texture everywhere scores well; flat paint, texture in one corner or a repeated tile do not.
TEST_F(ReferenceLibraryTest, TrackabilityRewardsManyWellSpreadDistinctFeatures) {
    const cv::Mat textured = Testing::MakePicture({320, 240}, 9);
    const cv::Mat flat(240, 320, CV_8UC3, cv::Scalar(40, 120, 200));
    // The textured patch is 100 by 80 pixels, about a tenth of the picture, so its features are
    // distinct but badly spread.
    cv::Mat corner = flat.clone();
    textured(cv::Rect(0, 0, 100, 80)).copyTo(corner(cv::Rect(0, 0, 100, 80)));
    cv::Mat tiled(240, 320, CV_8UC3);
    const cv::Mat tile = textured(cv::Rect(0, 0, 40, 40));
    // The picture is filled by 8 by 6 copies of one tile, so features are well spread but each has
    // lookalikes in the other tiles.
    for (int y = 0; y < 240; y += 40)
        for (int x = 0; x < 320; x += 40) tile.copyTo(tiled(cv::Rect(x, y, 40, 40)));

    ReferenceLibrary library;
    const int good = library.Add("textured", textured, 0.3f).trackability;
    EXPECT_GE(good, 60);
    EXPECT_EQ(library.Add("flat", flat, 0.3f).trackability, 0);
    EXPECT_LT(library.Add("corner", corner, 0.3f).trackability, ReferenceLibrary::kTrackabilityWarning);
    EXPECT_LT(library.Add("tiled", tiled, 0.3f).trackability, good - 15);
}

// A print-size file is described at the size a page has in a frame, in the file's own
// pixels, and its working-size alignment image comes with the cache file.
TEST_F(ReferenceLibraryTest, APrintSizePageIsDescribedAtWorkingSizeInTheFilesPixels) {
    const cv::Mat print = Testing::MakePicture({3000, 2000}, 12);
    cv::imwrite(image.string(), print);
    const auto built = Load("print", 0.4f);
    const ReferencePicture& picture = built->pictures()[0];
    EXPECT_EQ(picture.size, cv::Size(3000, 2000));
    const AlignmentImage alignment = built->Alignment(0);
    EXPECT_EQ(alignment.gray.size(), cv::Size(ReferenceLibrary::kWorkingSide, 427));
    EXPECT_NEAR(alignment.scale, ReferenceLibrary::kWorkingSide / 3000.0, 1e-9);
    // The working set and the small set, both spread over the whole file.
    EXPECT_GT(picture.features(), std::size_t(ReferenceLibrary::kFeatures));
    float right = 0, bottom = 0;
    for (std::size_t i = 0; i < picture.features(); ++i) {
        right = std::max(right, picture.Point(i).x);
        bottom = std::max(bottom, picture.Point(i).y);
    }
    EXPECT_GT(right, 2700);
    EXPECT_LT(right, 3000);
    EXPECT_GT(bottom, 1700);
    ASSERT_FALSE(picture.corners.empty());
    for (const cv::Point2f& corner : picture.Corners())
        EXPECT_TRUE(cv::Rect2f(0, 0, 3000, 2000).contains(corner));

    const auto cached = Load("print", 0.4f);
    EXPECT_TRUE(cached->pictures()[0].fromCache);
    ExpectSameFeatures(cached->pictures()[0], picture);
    EXPECT_EQ(cv::norm(cached->Alignment(0).gray, alignment.gray, cv::NORM_INF), 0);
}

TEST_F(ReferenceLibraryTest, TexturesThatRepeatAreToldFromPictures) {
    cv::Mat chessboard(480, 640, CV_8U), grid(480, 640, CV_8U, cv::Scalar(230)), tiles(480, 640, CV_8UC3);
    // Squares are 40 pixels wide: at x = 50, y = 10 the sum is 1 + 0, giving white, and at x = 50,
    // y = 50 it is 2, giving black.
    for (int y = 0; y < chessboard.rows; ++y)
        for (int x = 0; x < chessboard.cols; ++x)
            chessboard.at<unsigned char>(y, x) = (x / 40 + y / 40) % 2 * 255;
    // One loop draws both directions; the horizontal lines from 480 on fall below the picture and
    // are clipped away.
    for (int at = 0; at < 640; at += 32) {
        cv::line(grid, {at, 0}, {at, 480}, cv::Scalar(20), 2);
        cv::line(grid, {0, at}, {640, at}, cv::Scalar(20), 2);
    }
    const cv::Mat tile = Testing::MakePicture({80, 80}, 3);
    // The tile side of 80 divides both 640 and 480, so no tile runs past the edge, where taking
    // the rectangle would throw.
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
        // The chessboard and grid are already gray, and this conversion refuses single-channel
        // input. For colour cases it gives gray a new buffer, so the case's own picture stays
        // unchanged.
        if (gray.channels() == 3) cv::cvtColor(c.image, gray, cv::COLOR_BGR2GRAY);
        EXPECT_EQ(ReferenceLibrary::RepeatsTexture(gray), c.repeats) << c.what;
    }
}

} // namespace
} // namespace Zelvane::Platform::Vision
