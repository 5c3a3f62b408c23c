#pragma once

#include <chrono>
#include <string>

#include <opencv2/videoio.hpp>

#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform::Vision {

// A live camera through V4L2; frames are timed by the steady clock as they arrive.
class CameraDeviceSource : public FrameSource {
public:
    explicit CameraDeviceSource(const std::string& device);
    bool Read(Frame& frame) override;
    std::string Describe() const override { return "camera '" + _device + "'"; }

private:
    std::string _device;
    cv::VideoCapture _capture;
    std::chrono::steady_clock::time_point _start;
    long _index = 0;
};

} // namespace Zelvane::Platform::Vision
