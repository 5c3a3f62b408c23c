#pragma once
// Decodes one video file's pictures in display order, as RGBA. Reading goes
// forward through the file; asking for an earlier time seeks back to the start,
// which is cheap for the short clips the app plays.

#include <memory>
#include <string>

#include "platform/media/VideoFrame.h"

namespace Zelvane::Platform {

class VideoDecoder {
public:
    // Throws MediaException naming the file when its demuxer or decoder cannot open it.
    explicit VideoDecoder(std::string path);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const std::string& path() const { return _path; }
    int width() const;
    int height() const;
    // Seconds from the first picture to the end of the last one.
    double length() const;

    // The picture on screen `seconds` after the start: wrapped over the length
    // when looping, else held at the last picture (and at the first before 0).
    const VideoFrame& FrameAt(double seconds, bool loop);

private:
    struct State;
    std::string _path;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform
