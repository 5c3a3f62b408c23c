/*
 * Feeds picture bytes to MenuManagerTexture::Read and compares the width and height it reports, or
 * checks that it refuses the data. The cases mix real demo files, cut copies of them and small
 * hand-made byte lists, all run through one parameterised test.
 */
#include "Scripts/MenuManagerTexture.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/FileSystem.h"

namespace {

using Zelvane::Calendar::MenuManagerTexture;
using Bytes = std::vector<std::uint8_t>;

Bytes DemoFile(const std::string& relative) {
    return Zelvane::Platform::FileSystem::ReadAllBytes(std::string(ZELVANE_SOURCE_DIR) + "/content/demo/" +
                                                       relative);
}

// Works on its own copy of the bytes. The size must be below the length, because a larger one
// would append zeros instead of cutting.
Bytes Truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

struct SizeCase {
    const char* name;
    Bytes bytes;
    // Width first, then height. An empty value means that Read must return nothing for these
    // bytes.
    std::optional<std::pair<int, int>> size;
};

class MenuManagerTextureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MenuManagerTextureSize, ComesFromTheHeaderOrIsRefused) {
    const SizeCase& param = GetParam();
    const auto texture = MenuManagerTexture::Read(param.bytes);
    // Has to end the test on a mismatch: the next line reads the expected size, which does not
    // exist for a refused case.
    ASSERT_EQ(texture.has_value(), param.size.has_value());
    if (texture) EXPECT_EQ(std::make_pair(texture->width, texture->height), *param.size);
}

// A progressive JPEG whose frame header follows an APP segment, a fill byte and a comment.
const Bytes kHandMadeJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF,
                             0xFF, 0xFE, 0x00, 0x03, 'x',  0xFF, 0xC2, 0x00, 0x0B,
                             0x08, 0x00, 0x21, 0x01, 0x2C, 0x01, 0x01, 0x11, 0x00};
const Bytes kScanBeforeFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
const Bytes kZeroHeightJpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00,
                               0x00, 0x00, 0x10, 0x01, 0x01, 0x11, 0x00};

// The 192 by 128 picture would reveal swapped sides, which the square 96 by 96 one cannot. A PNG
// keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, so the copy cut to 20 bytes
// still has the width but lacks the height, and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuManagerTextureSize,
    ::testing::Values(
        SizeCase{"DemoJpeg", DemoFile("assets/m1.jpg"), std::make_pair(192, 128)},
        SizeCase{"DemoPng", DemoFile("assets/portraits/zorin.png"), std::make_pair(96, 96)},
        SizeCase{"ProgressiveAfterOtherSegments", kHandMadeJpeg, std::make_pair(300, 33)},
        SizeCase{"JpegCutBeforeItsFrame", Truncated(DemoFile("assets/m1.jpg"), 30), std::nullopt},
        SizeCase{"PngCutInItsHeader", Truncated(DemoFile("assets/portraits/zorin.png"), 20), std::nullopt},
        SizeCase{"ScanBeforeAnyFrame", kScanBeforeFrame, std::nullopt},
        SizeCase{"ZeroHeight", kZeroHeightJpeg, std::nullopt},
        SizeCase{"Text", Bytes{'h', 'e', 'l', 'l', 'o'}, std::nullopt},
        SizeCase{"Empty", Bytes{}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
