/*
 * Picks a camera's pixel format and turns its bytes into BGR images. Choose and Formats both walk
 * kFormats, whose order is the preference. The constructor makes a JPEG decoder for compressed
 * formats only, and Convert takes its presence as the sign to decode; raw frames are wrapped where
 * they lie and converted by OpenCV.
 */
#include "platform/vision/CameraPixels.h"

#include <algorithm>

#include <linux/videodev2.h>
#include <opencv2/imgproc.hpp>

#include "platform/media/JpegPictures.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform::Vision {

namespace {

// Raw formats first, as they convert in one step; the compressed ones last, as they cost a decode.
constexpr std::uint32_t kFormats[] = {
    V4L2_PIX_FMT_YUYV,  V4L2_PIX_FMT_UYVY,  V4L2_PIX_FMT_NV12, V4L2_PIX_FMT_NV21,  V4L2_PIX_FMT_YUV420,
    V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24, V4L2_PIX_FMT_GREY, V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_JPEG};

bool IsJpeg(std::uint32_t format) { return format == V4L2_PIX_FMT_MJPEG || format == V4L2_PIX_FMT_JPEG; }

} // namespace

const std::vector<std::string>& CameraPixels::Formats() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const std::uint32_t format : kFormats) list.push_back(Name(format));
        return list;
    }();
    return names;
}

std::optional<std::uint32_t> CameraPixels::Choose(const std::vector<std::uint32_t>& offered) {
    // The outer loop runs over the preferences, so the order in which the camera lists its formats
    // does not matter.
    for (const std::uint32_t format : kFormats)
        if (std::find(offered.begin(), offered.end(), format) != offered.end()) return format;
    return std::nullopt;
}

std::string CameraPixels::Name(std::uint32_t format) {
    std::string text(4, ' ');
    // The first letter is in the lowest byte: 0x56595559 reads as YUYV.
    for (std::size_t i = 0; i < 4; ++i) text[i] = static_cast<char>((format >> (8 * i)) & 0xff);
    return text;
}

CameraPixels::CameraPixels(std::uint32_t format, int width, int height, int stride)
    : _format(format), _width(width), _height(height), _stride(static_cast<std::size_t>(stride)) {
    if (IsJpeg(format)) _jpeg = std::make_unique<JpegPictures>();
}

// Defined here, where JpegPictures is a complete type, as the unique_ptr needs that to delete it.
CameraPixels::~CameraPixels() = default;

void CameraPixels::Convert(const std::uint8_t* bytes, std::size_t used, cv::Mat& frame) {
    if (_jpeg) {
        _jpeg->Decode(bytes, used, [&](int width, int height) {
            // The decoder gets one row more than the picture has; the memory is reused while the
            // size stays the same.
            _picture.create(height + 1, width, CV_8UC3);
            return _picture.data;
        });
        // Leaves out the extra row. The frame shares _picture's memory, so the next decode of that
        // size writes over it.
        frame = _picture.rowRange(0, _picture.rows - 1);
        return;
    }
    // Read in place, each row `_stride` bytes apart.
    const auto wrap = [&](int rows, int type) {
        // Checked before any pixel is read. YUYV at 640 x 480 with a stride of 1280 needs 614400
        // bytes.
        if (_stride * static_cast<std::size_t>(rows) > used)
            throw MediaException("a frame shorter than its size");
        // cv::Mat takes no const pointer; the wrapped bytes are only read.
        return cv::Mat(rows, _width, type, const_cast<std::uint8_t*>(bytes), _stride);
    };
    switch (_format) {
    case V4L2_PIX_FMT_YUYV:
        cv::cvtColor(wrap(_height, CV_8UC2), frame, cv::COLOR_YUV2BGR_YUYV);
        break;
    case V4L2_PIX_FMT_UYVY:
        cv::cvtColor(wrap(_height, CV_8UC2), frame, cv::COLOR_YUV2BGR_UYVY);
        break;
    case V4L2_PIX_FMT_NV12: // the interleaved colour plane's rows are as long as the first's
        // Half as many colour rows follow the brightness rows: a height of 480 makes 720 rows.
        cv::cvtColor(wrap(_height * 3 / 2, CV_8UC1), frame, cv::COLOR_YUV2BGR_NV12);
        break;
    case V4L2_PIX_FMT_NV21:
        cv::cvtColor(wrap(_height * 3 / 2, CV_8UC1), frame, cv::COLOR_YUV2BGR_NV21);
        break;
    case V4L2_PIX_FMT_YUV420: // its colour planes' rows are half as long: only tight rows are read
        if (_stride != static_cast<std::size_t>(_width)) throw MediaException("planes with padded rows");
        cv::cvtColor(wrap(_height * 3 / 2, CV_8UC1), frame, cv::COLOR_YUV2BGR_I420);
        break;
    case V4L2_PIX_FMT_BGR24:
        // Already BGR, but copied, as the wrapped bytes belong to the caller.
        wrap(_height, CV_8UC3).copyTo(frame);
        break;
    case V4L2_PIX_FMT_RGB24:
        cv::cvtColor(wrap(_height, CV_8UC3), frame, cv::COLOR_RGB2BGR);
        break;
    case V4L2_PIX_FMT_GREY:
        cv::cvtColor(wrap(_height, CV_8UC1), frame, cv::COLOR_GRAY2BGR);
        break;
    default:
        throw MediaException("pixels in " + Name(_format) + ", which are not read here");
    }
}

} // namespace Zelvane::Platform::Vision
