#pragma once
// A V4L2 camera's frames in the pixel formats read here, turned into the BGR frames
// the tracker reads: packed and planar YUV, RGB, grey, and JPEG (MJPG) pictures.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace Zelvane::Platform {
class JpegPictures;
}

namespace Zelvane::Platform::Vision {

class CameraPixels {
public:
    // The formats read, most preferred first, as V4L2 names them: raw ones convert in one step.
    static const std::vector<std::string>& Formats();
    // The most preferred of the formats a camera offers (V4L2 codes), if any is read here.
    static std::optional<std::uint32_t> Choose(const std::vector<std::uint32_t>& offered);
    // A V4L2 code as its four letters.
    static std::string Name(std::uint32_t format);

    // Frames of `width` x `height` pixels in `format`, each row `stride` bytes apart (planar formats: of
    // the first plane).
    CameraPixels(std::uint32_t format, int width, int height, int stride);
    ~CameraPixels();
    CameraPixels(const CameraPixels&) = delete;
    CameraPixels& operator=(const CameraPixels&) = delete;

    // The `used` bytes of one frame into `frame`; throws MediaException for bytes that are no such frame.
    void Convert(const std::uint8_t* bytes, std::size_t used, cv::Mat& frame);

private:
    std::uint32_t _format;
    int _width, _height;
    std::size_t _stride;
    std::unique_ptr<JpegPictures> _jpeg;
    cv::Mat _picture; // a decoded JPEG, one row more than it shows (BgrTarget)
};

} // namespace Zelvane::Platform::Vision
