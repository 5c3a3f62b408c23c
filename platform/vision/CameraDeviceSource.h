#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/vision/CameraPixels.h"
#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform::Vision {

// A live camera through V4L2 (a webcam, a phone's /dev/videoN) at the size it is set
// to, in the most preferred pixel format it offers of those CameraPixels reads; each
// frame is the newest the camera has, timed by the steady clock as it is taken.
class CameraDeviceSource : public FrameSource {
public:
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
    void Release();

    std::string _device;
    int _fd = -1;
    std::unique_ptr<CameraPixels> _pixels;
    std::vector<Buffer> _buffers; // mapped from the driver
    bool _streaming = false;
    std::chrono::steady_clock::time_point _start;
    long _index = 0;
};

} // namespace Zelvane::Platform::Vision
