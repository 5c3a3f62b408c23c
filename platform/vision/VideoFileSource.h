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
    std::optional<long> FrameCount() const override { return _frames; }

private:
    std::filesystem::path _file;
    cv::VideoCapture _capture;
    double _frameRate = 30;
    cv::Mat _first; // read on opening to tell a corrupt file at once
    long _index = 0;
    std::optional<long> _frames; // as the container states it
};

} // namespace Zelvane::Platform::Vision
