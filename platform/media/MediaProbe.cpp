/*
 * Tests whether FFmpeg can open some bytes or a file and find a video stream in it; no picture is
 * decoded. For bytes, Read and Seek act as a file over the caller's memory, sharing a Reader that
 * holds the position.
 */
#include "platform/media/MediaProbe.h"

#include <algorithm>
#include <cstring>

#include "platform/media/FfmpegSupport.h"

namespace Zelvane::Platform {

namespace {

// Seek keeps the position between 0 and the size, so the subtraction in Read cannot wrap.
struct Reader {
    std::span<const std::byte> bytes;
    std::size_t at = 0;
};

int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto& reader = *static_cast<Reader*>(opaque);
    const std::size_t count = std::min(static_cast<std::size_t>(size), reader.bytes.size() - reader.at);
    // FFmpeg expects its end-of-file code from a custom reader, not a count of 0.
    if (count == 0) return AVERROR_EOF;
    std::memcpy(buffer, reader.bytes.data() + reader.at, count);
    reader.at += count;
    return static_cast<int>(count);
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& reader = *static_cast<Reader*>(opaque);
    const auto size = static_cast<std::int64_t>(reader.bytes.size());
    // A question about the total size, not a move, so the position stays put.
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    // The mask drops FFmpeg's extra flag bits and leaves the plain SEEK values. Seeking −10 from
    // the end of 100 bytes gives 90; a target of exactly 100 is allowed, and the next Read reports
    // the end.
    if ((whence & 3) == SEEK_CUR) target += static_cast<std::int64_t>(reader.at);
    if ((whence & 3) == SEEK_END) target += size;
    if (target < 0 || target > size) return -1;
    reader.at = static_cast<std::size_t>(target);
    return target;
}

} // namespace

bool IsOpenableVideo(std::span<const std::byte> bytes) {
    if (bytes.empty()) return false;
    Ffmpeg::QuietLog();
    Reader reader{bytes};
    constexpr int kBufferSize = 4096;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    AVIOContext* io = avio_alloc_context(buffer, kBufferSize, 0, &reader, Read, nullptr, Seek);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    // Marks the reader as the caller's, so closing the format leaves it to be freed below.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    bool openable = false;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) == 0) {
        if (avformat_find_stream_info(format, nullptr) >= 0)
            openable = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) >= 0;
        avformat_close_input(&format);
    }
    // A failed open frees the format context but never the custom reader.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return openable;
}

bool IsOpenableVideoFile(const std::string& path) {
    Ffmpeg::QuietLog();
    AVFormatContext* format = nullptr;
    // "file:" so that no part of the name is taken for a protocol.
    if (avformat_open_input(&format, ("file:" + path).c_str(), nullptr, nullptr) != 0) return false;
    const bool openable = avformat_find_stream_info(format, nullptr) >= 0 &&
                          av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) >= 0;
    avformat_close_input(&format);
    return openable;
}

} // namespace Zelvane::Platform
