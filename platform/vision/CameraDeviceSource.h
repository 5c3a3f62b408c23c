#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform {
class JpegPictures;
}

namespace Zelvane::Platform::Vision {

// A live camera through V4L2 (a webcam, a phone's /dev/videoN) at the size it is set
// to, in the first of the pixel formats below that it offers; each frame is the
// newest the camera has, timed by the steady clock as it arrives.
class CameraDeviceSource : public FrameSource {
public:
    // The pixel formats read, most preferred first, as V4L2 names them.
    static const std::vector<std::string>& Formats();

    explicit CameraDeviceSource(const std::string& device);
    ~CameraDeviceSource() override;
    CameraDeviceSource(const CameraDeviceSource&) = delete;
    CameraDeviceSource& operator=(const CameraDeviceSource&) = delete;

    bool Read(Frame& frame) override;
    std::string Describe() const override { return "camera '" + _device + "'"; }

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };
    void Convert(const Buffer& buffer, std::size_t used, Frame& frame);
    void Release();

    std::string _device;
    int _fd = -1;
    std::uint32_t _format = 0;
    int _width = 0, _height = 0, _stride = 0;
    std::vector<Buffer> _buffers;
    bool _streaming = false;
    std::unique_ptr<JpegPictures> _jpeg;
    cv::Mat _picture; // the converted frame, one row more than it shows (BgrTarget)
    std::chrono::steady_clock::time_point _start;
    long _index = 0;
};

} // namespace Zelvane::Platform::Vision
