// A V4L2 camera's frames in each pixel format read, turned into BGR frames: one
// colour written in the format must come back as that colour, and bytes that are no
// such frame must be a clear error rather than a read past their end.

#include "platform/vision/CameraPixels.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/media/MediaException.h"

namespace Zelvane::Platform::Vision {
namespace {

// Both are even because the 4:2:0 formats share one U and V pair among 2 × 2 pixels. They differ
// so that a swapped width and height would fail the size check.
constexpr int kWidth = 8, kHeight = 4;
const cv::Vec3b kOrange{40, 140, 230}; // BGR

// The frame of kOrange as a camera would send it in `format`, rows `stride` bytes apart.
std::vector<std::uint8_t> Written(std::uint32_t format, std::size_t stride) {
    const cv::Mat picture(kHeight, kWidth, CV_8UC3, cv::Scalar(kOrange[0], kOrange[1], kOrange[2]));
    cv::Mat yuv; // planar I420: Y, then U, then V
    cv::cvtColor(picture, yuv, cv::COLOR_BGR2YUV_I420);
    const std::uint8_t y = yuv.at<std::uint8_t>(0, 0);
    // The Y plane takes 8 × 4 = 32 bytes, so U starts at 32. U is a quarter of that, 8 bytes, so V
    // starts at 32 × 5 / 4 = 40. The picture is one flat colour, so a single sample stands for
    // each plane.
    const std::uint8_t u = yuv.data[kWidth * kHeight], v = yuv.data[kWidth * kHeight * 5 / 4];
    std::vector<std::uint8_t> bytes;
    const auto row = [&](std::vector<std::uint8_t> pixels) {
        // The stride must be at least the row's pixel bytes, since resize would cut a longer row
        // short.
        pixels.resize(stride, 0x55); // padding the camera leaves at the end of each row
        bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    };
    const auto repeated = [](std::vector<std::uint8_t> unit, int times) {
        std::vector<std::uint8_t> out;
        for (int i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
        return out;
    };
    switch (format) {
    case V4L2_PIX_FMT_YUYV:
        // Four bytes carry two pixels, each with its own Y and sharing U and V, hence kWidth / 2
        // groups: 16 bytes a row before padding.
        for (int r = 0; r < kHeight; ++r) row(repeated({y, u, y, v}, kWidth / 2));
        break;
    case V4L2_PIX_FMT_UYVY:
        for (int r = 0; r < kHeight; ++r) row(repeated({u, y, v, y}, kWidth / 2));
        break;
    case V4L2_PIX_FMT_NV12:
    case V4L2_PIX_FMT_NV21:
        for (int r = 0; r < kHeight; ++r) row(repeated({y}, kWidth));
        // The interleaved chroma rows follow all the Y rows at half the height. Each has 4 pairs,
        // 8 bytes, so it is as long as a Y row and takes the same stride. The two formats differ
        // only in the order within a pair.
        for (int r = 0; r < kHeight / 2; ++r)
            row(repeated(format == V4L2_PIX_FMT_NV12 ? std::vector<std::uint8_t>{u, v}
                                                     : std::vector<std::uint8_t>{v, u},
                         kWidth / 2));
        break;
    case V4L2_PIX_FMT_YUV420:
        // Copies the planes as OpenCV packed them, 48 bytes without padding. The stride argument
        // is ignored here, so the case table has to pass kWidth.
        bytes.assign(yuv.data, yuv.data + yuv.total());
        break;
    case V4L2_PIX_FMT_BGR24:
        for (int r = 0; r < kHeight; ++r) row(repeated({kOrange[0], kOrange[1], kOrange[2]}, kWidth));
        break;
    case V4L2_PIX_FMT_RGB24:
        for (int r = 0; r < kHeight; ++r) row(repeated({kOrange[2], kOrange[1], kOrange[0]}, kWidth));
        break;
    case V4L2_PIX_FMT_GREY:
        for (int r = 0; r < kHeight; ++r) row(repeated({y}, kWidth));
        break;
    default: // a JPEG picture
        cv::imencode(".jpg", picture, bytes);
    }
    return bytes;
}

TEST(CameraPixelsTest, EachFormatReadComesBackAsTheColourItWasWrittenIn) {
    const struct {
        std::uint32_t format;
        // Some rows are padded and some are tight: YUYV takes 16 bytes of pixels in a stride of
        // 24. MJPEG has no rows to step through, so it passes 0.
        std::size_t stride; // of the first plane's rows
    } cases[] = {
        {V4L2_PIX_FMT_YUYV, kWidth * 2 + 8},
        {V4L2_PIX_FMT_UYVY, kWidth * 2},
        {V4L2_PIX_FMT_NV12, kWidth + 4},
        {V4L2_PIX_FMT_NV21, kWidth},
        {V4L2_PIX_FMT_YUV420, kWidth},
        {V4L2_PIX_FMT_BGR24, kWidth * 3 + 2},
        {V4L2_PIX_FMT_RGB24, kWidth * 3},
        {V4L2_PIX_FMT_GREY, kWidth + 1},
        {V4L2_PIX_FMT_MJPEG, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CameraPixels::Name(c.format));
        const std::vector<std::uint8_t> bytes = Written(c.format, c.stride);
        CameraPixels pixels(c.format, kWidth, kHeight, static_cast<int>(c.stride));
        cv::Mat frame;
        pixels.Convert(bytes.data(), bytes.size(), frame);
        ASSERT_EQ(frame.size(), cv::Size(kWidth, kHeight));
        ASSERT_EQ(frame.type(), CV_8UC3);
        // The last pixel lies furthest into the data, so reaching it depends on stepping through
        // the rows and planes before it.
        const cv::Vec3b seen = frame.at<cv::Vec3b>(kHeight - 1, kWidth - 1);
        // Grey carries brightness only, so the orange cannot come back; equal channels are what
        // can be checked.
        if (c.format == V4L2_PIX_FMT_GREY) {
            EXPECT_EQ(seen[0], seen[1]);
            EXPECT_EQ(seen[1], seen[2]);
            continue;
        }
        // The match is within 6 levels a channel because rounding to YUV and JPEG compression both
        // lose a little.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], kOrange[channel], 6) << channel;
    }
}

TEST(CameraPixelsTest, BytesThatAreNoSuchFrameAreAClearError) {
    std::vector<std::uint8_t> shortFrame = Written(V4L2_PIX_FMT_YUYV, kWidth * 2);
    // A whole frame is 16 × 4 = 64 bytes; one byte fewer must already be refused.
    shortFrame.resize(shortFrame.size() - 1);
    CameraPixels yuyv(V4L2_PIX_FMT_YUYV, kWidth, kHeight, kWidth * 2);
    cv::Mat frame;
    EXPECT_THROW(yuyv.Convert(shortFrame.data(), shortFrame.size(), frame), MediaException);
    // A JPEG stream opens with the bytes FF D8, which this run of equal bytes does not, so
    // decoding has to fail.
    const std::vector<std::uint8_t> noise(64, 0x7f);
    CameraPixels jpeg(V4L2_PIX_FMT_MJPEG, kWidth, kHeight, 0);
    EXPECT_THROW(jpeg.Convert(noise.data(), noise.size(), frame), MediaException);
}

// MJPEG is listed first in both lists, so YUYV wins by preference and not by position. An
// unsupported format beside MJPEG is passed over, and a list with nothing usable gives an empty
// optional instead of an error.
TEST(CameraPixelsTest, TheRawFormatACameraOffersIsPreferredToItsCompressedOne) {
    EXPECT_EQ(CameraPixels::Choose({V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV}), V4L2_PIX_FMT_YUYV);
    EXPECT_EQ(CameraPixels::Choose({V4L2_PIX_FMT_MJPEG, v4l2_fourcc('H', '2', '6', '4')}),
              V4L2_PIX_FMT_MJPEG);
    EXPECT_EQ(CameraPixels::Choose({v4l2_fourcc('B', 'A', '8', '1')}), std::nullopt); // raw Bayer
    EXPECT_EQ(CameraPixels::Name(V4L2_PIX_FMT_NV12), "NV12");
}

} // namespace
} // namespace Zelvane::Platform::Vision
