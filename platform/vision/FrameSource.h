#pragma once
// Where camera frames come from: a video file, a network stream, a folder of
// numbered images or a camera device. Each frame carries its time in seconds from
// the source's start.

#include <memory>
#include <optional>
#include <string>

#include <opencv2/core.hpp>

#include "platform/vision/SourceSettings.h"

namespace Zelvane::Platform::Vision {

struct Frame {
    cv::Mat image; // 8-bit BGR or gray
    double timestamp = 0;
    long index = 0;
};

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next frame, or false at the end of the source. A frame that cannot be
    // read mid-way is a VisionException naming it; an UnreadableFrame when the
    // source can go on with the frames after it. A live source that must not wait
    // may hand the frame it handed last again, index and all, when no newer one has come.
    virtual bool Read(Frame& frame) = 0;
    virtual std::string Describe() const = 0;
    // How many frames the source holds, when it knows (a file or a folder, not a camera).
    virtual std::optional<long> FrameCount() const { return std::nullopt; }
    // Frames per second of a file or a folder; absent for a live source, whose frames come as they come.
    virtual std::optional<double> FrameRate() const { return std::nullopt; }

    // True for a source whose frames arrive in real time: a camera or a network stream.
    static bool IsLive(const std::string& source);

    // "camera:N" or a /dev/video* path opens a camera device, an rtsp://, rtsps://,
    // http:// or https:// address a network stream, a folder its numbered images,
    // anything else a video file.
    static std::unique_ptr<FrameSource> Open(const std::string& source, const SourceSettings& settings = {});
};

} // namespace Zelvane::Platform::Vision
