#pragma once
// Decodes one video file's pictures in display order, as RGBA, scaled down to fit
// in Screen::kLargestPictureSide. Reading goes forward through the file; asking for
// an earlier time seeks back to the start, which is cheap for the short clips the
// app plays.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/VideoFrame.h"

namespace Zelvane::Platform {

class VideoDecoder {
public:
    // The largest video played, a side and in all (4K): a larger one is refused, since
    // decoding it costs far more than any screen can show of it.
    static constexpr int kLargestSide = 4096;
    static constexpr std::int64_t kLargestPixels = std::int64_t{4096} * 2304;

    // Why a video of this size is not played, as said of it ("is 9000x9000 pixels, …"), or empty.
    static std::string WhyTooLarge(int width, int height);

    // Only files of the MP4 family are read (see Ffmpeg::kVideoFormats). Throws
    // MediaException naming the file when its demuxer or decoder cannot open it, when it
    // has no picture, or when it is larger than kLargestSide or kLargestPixels.
    explicit VideoDecoder(std::string path);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const std::string& path() const { return _path; }
    // The pictures' size as handed on (scaled down, when the video is larger).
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
