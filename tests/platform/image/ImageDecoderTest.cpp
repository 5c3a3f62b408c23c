/*
 * Decodes small fixture images, a photograph and deliberately spoilt files, and compares the
 * pixels or the error with what is expected. Good images must come out as four bytes a pixel,
 * whether read from a file or from memory. The spoilt ones are made from a good PNG in a folder
 * that each test creates and removes, and must fail with a reason that names the file. The last
 * test builds its images in memory and checks the arithmetic of scaling down.
 */
#include "platform/image/ImageDecoder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;
using Zelvane::Platform::DecodedImage;
using Zelvane::Platform::ImageDecodeError;
using Zelvane::Platform::ImageDecoder;

const std::filesystem::path kFixtures = std::filesystem::path(ZELVANE_SOURCE_DIR) / "tests/fixtures/image";

// Reads the file in binary mode so that no byte is translated. A file that cannot be opened gives
// an empty string, not an error.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImageDecoderTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share a folder.
        _folder = std::filesystem::temp_directory_path() /
                  ("zelvane-image-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned.
        std::ofstream(_folder / name, std::ios::binary) << bytes;
        return _folder / name;
    }

    std::filesystem::path _folder;
};

TEST_F(ImageDecoderTest, DecodesToRgbaRowsTopFirst) {
    const DecodedImage image = ImageDecoder::DecodeFile(kFixtures / "rgba-3x2.png");
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Two rows of three pixels make 24 bytes: red, green and blue, then half-transparent white,
    // black and fully transparent grey. The white stays 255 at alpha 128 and the grey stays 128 at
    // alpha 0, so colours are not multiplied by alpha.
    const std::vector<std::uint8_t> expected{255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                             255, 255, 255, 128, 0, 0,   0, 255, 128, 128, 128, 0};
    EXPECT_EQ(image.rgba, expected);
}

TEST_F(ImageDecoderTest, GreyImagesGainOpaqueColourChannels) {
    const DecodedImage image = ImageDecoder::DecodeFile(kFixtures / "gray-2x2.png");
    // Each grey value is repeated for red, green and blue, and alpha is filled with 255.
    const std::vector<std::uint8_t> expected{0,  0,  0,  255, 255, 255, 255, 255,
                                             64, 64, 64, 255, 192, 192, 192, 255};
    EXPECT_EQ(image.rgba, expected);
}

TEST_F(ImageDecoderTest, MemoryAndFileGiveTheSamePixels) {
    const std::filesystem::path jpeg =
        std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo/assets/m1.jpg";
    const DecodedImage fromFile = ImageDecoder::DecodeFile(jpeg);
    const DecodedImage fromMemory = ImageDecoder::DecodeMemory(Bytes(jpeg), "m1");
    EXPECT_GT(fromFile.width, 0);
    EXPECT_EQ(fromFile.rgba.size(), std::size_t(fromFile.width) * fromFile.height * 4);
    EXPECT_EQ(fromMemory.width, fromFile.width);
    EXPECT_EQ(fromMemory.height, fromFile.height);
    EXPECT_EQ(fromMemory.rgba, fromFile.rgba);
}

TEST_F(ImageDecoderTest, RefusesWhatIsNoWholeImageNamingTheFile) {
    const std::string good = Bytes(kFixtures / "rgba-3x2.png");
    std::string huge = good;
    // IHDR width and height (big-endian, bytes 16-23) claim 12000 x 12000 pixels.
    huge.replace(16, 8, std::string("\x00\x00\x2e\xe0\x00\x00\x2e\xe0", 8));
    // 20000 x 20000: past what stb_image itself accepts, which it calls an unknown image type.
    std::string oversized = good;
    // The length 8 is given because the bytes contain zeros, and a string built from the literal
    // alone would end at the first one. The bytes 4e 20 are 20000, so the claimed size is 400
    // megapixels.
    oversized.replace(16, 8, std::string("\x00\x00\x4e\x20\x00\x00\x4e\x20", 8));
    std::filesystem::create_directories(_folder / "folder.png");
    // The files are written while this table is initialised, so all of them exist before the loop
    // starts. The two with false sizes are used again below by name.
    const struct {
        std::filesystem::path file;
        const char* reason;
    } cases[] = {
        {Write("truncated.png", good.substr(0, good.size() / 2)), "damaged ("},
        {Write("empty.png", ""), "not an image ("},
        {Write("page.png", "<html>not found</html>"), "not an image ("},
        {Write("huge.png", huge), "12000x12000 is more than 100 megapixels"},
        {Write("oversized.png", oversized), "20000x20000 is more than 100 megapixels"},
        {_folder / "folder.png", "not a readable file"},
        {_folder / "missing.png", "not a readable file"},
    };
    for (const auto& [file, reason] : cases) {
        try {
            ImageDecoder::DecodeFile(file);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << file << " was decoded";
        } catch (const ImageDecodeError& error) {
            EXPECT_THAT(error.reason(), HasSubstr(reason)) << file;
            EXPECT_THAT(error.what(), HasSubstr("Image '" + file.string() + "' cannot be decoded: ")) << file;
        }
    }
    // Reading the header alone refuses a size the same way.
    for (const char* name : {"huge.png", "oversized.png"}) {
        try {
            ImageDecoder::ReadSize(_folder / name);
            ADD_FAILURE() << name << " was read";
        } catch (const ImageDecodeError& error) {
            EXPECT_THAT(error.reason(), ::testing::EndsWith("is more than 100 megapixels")) << name;
        }
    }
}

// Each pixel of the fitted image is the mean of the ones it covers; a fitting image is untouched.
TEST_F(ImageDecoderTest, AnImageLargerThanAskedIsScaledDownByMeans) {
    // Four pixels by two, where red rises by 10 and blue by 1 with each pixel while green stays at
    // 200, so a mean shows which pixels went into it.
    DecodedImage strip{4, 2, {}};
    for (int i = 0; i < 8; ++i)
        strip.rgba.insert(strip.rgba.end(), {std::uint8_t(i * 10), std::uint8_t(200), std::uint8_t(i), 255});
    // The longer side goes from 4 to 2, so both sides are halved and each result pixel covers a
    // block of two by two.
    const DecodedImage half = ImageDecoder::FitWithin(strip, 2);
    EXPECT_EQ(half.width, 2);
    EXPECT_EQ(half.height, 1);
    // Pixels 0, 1, 4, 5 and 2, 3, 6, 7: red 0, 10, 40, 50 and 20, 30, 60, 70; blue 2.5 and 4.5, rounded.
    EXPECT_EQ(half.rgba, (std::vector<std::uint8_t>{25, 200, 3, 255, 45, 200, 5, 255}));
    // The limit equals the longer side, so nothing is scaled.
    EXPECT_EQ(ImageDecoder::FitWithin(strip, 4).rgba, strip.rgba);
    // The height sets the scale: 2048 / 3000 is about 0.683, which turns a width of 3 into 2.05,
    // kept as 2. Result pixels then cover fractions of source pixels, and an even image must still
    // come out even.
    const DecodedImage tall =
        ImageDecoder::FitWithin(DecodedImage{3, 3000, std::vector<std::uint8_t>(36000, 9)}, 2048);
    EXPECT_EQ(tall.width, 2);
    EXPECT_EQ(tall.height, 2048);
    EXPECT_THAT(tall.rgba, ::testing::Each(9));
}

} // namespace
