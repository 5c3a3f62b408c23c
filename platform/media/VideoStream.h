#pragma once
// A video's pictures one after another, in the order they come, as BGR rows: a
// video file, read at the pace it is asked for, or a network stream (rtsp://,
// http://, …) read live. A stream that sends nothing for the time-out is a failure,
// never a wait without end.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/BgrPictures.h"

namespace Zelvane::Platform {

class VideoStream {
public:
    enum class Kind { File, Network };

    // Throws MediaException naming the source when it cannot be opened or holds no video.
    VideoStream(std::string source, Kind kind, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // The next picture into `into`, with its time in seconds from the stream's start;
    // false at the end. Throws MediaException when the stream breaks off or cannot be decoded.
    bool Read(const BgrTarget& into, double& seconds);

    // As the container states them, when it does (a file, seldom a live stream).
    std::optional<double> frameRate() const;
    std::optional<long> frameCount() const;

    // The URL schemes of network streams.
    static bool IsNetworkAddress(const std::string& source);

private:
    struct State;
    std::string _source;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform
