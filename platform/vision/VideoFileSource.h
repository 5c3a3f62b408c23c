#pragma once

#include <filesystem>

#include <opencv2/videoio.hpp>

#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform::Vision {

// Frames of a video file at the file's own frame rate.
class VideoFileSource : public FrameSource {
public:
    explicit VideoFileSource(const std::filesystem::path& file);
    bool Read(Frame& frame) override;
    std::string Describe() const override { return "video '" + _file.string() + "'"; }

private:
    std::filesystem::path _file;
    cv::VideoCapture _capture;
    double _frameRate = 30;
    cv::Mat _first; // read on opening to tell a corrupt file at once
    long _index = 0;
};

} // namespace Zelvane::Platform::Vision
