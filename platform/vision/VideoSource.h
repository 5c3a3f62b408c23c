#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform {
class VideoStream;
}

namespace Zelvane::Platform::Vision {

// Frames of a video file, timed at the file's own frame rate, or of a network stream
// (rtsp://, http://, …) in real time, timed by the steady clock as they are taken;
// decoded by FFmpeg.
class VideoSource : public FrameSource {
public:
    // A file path, or a network address (VideoStream::IsNetworkAddress).
    explicit VideoSource(const std::string& source);
    ~VideoSource() override;

    bool Read(Frame& frame) override;
    std::string Describe() const override { return (_live ? "stream '" : "video '") + _source + "'"; }
    std::optional<long> FrameCount() const override { return _frames; }
    std::optional<double> FrameRate() const override {
        return _live ? std::nullopt : std::optional<double>(_frameRate);
    }

private:
    std::string _source;
    bool _live;
    std::unique_ptr<VideoStream> _stream;
    double _frameRate = 30;
    cv::Mat _picture;           // the decoded frame, one row more than it shows (BgrTarget)
    bool _firstWaiting = false; // read on opening, to tell a file without frames at once
    long _index = 0;
    std::optional<long> _frames; // as the container states it
    std::chrono::steady_clock::time_point _start;
    double _firstSeconds = 0, _seconds = 0; // the stream's own times of its first and latest frame
};

} // namespace Zelvane::Platform::Vision
