/*
 * Decides whether bytes or a file hold a complete, showable MP4 video and says in words why not.
 * Both entry points open an input restricted to the MP4 demuxers, then share one check that reads
 * it to the end, counts the video packets and decodes until a first picture appears. Bytes in
 * memory reach FFmpeg through the Read and Seek callbacks, which share a Reader as their cursor.
 */
#include "platform/media/MediaProbe.h"

#include <algorithm>
#include <cstring>

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaException.h"
#include "platform/media/VideoDecoder.h"

namespace Zelvane::Platform {

using namespace Ffmpeg;

namespace {

// Seek keeps `at` between 0 and the size, and Read advances it by no more than what is left, so
// the subtraction in Read cannot wrap.
struct Reader {
    std::span<const std::byte> bytes;
    std::size_t at = 0;
};

int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto& reader = *static_cast<Reader*>(opaque);
    const std::size_t count = std::min(static_cast<std::size_t>(size), reader.bytes.size() - reader.at);
    // FFmpeg expects this code at the end of the data, not a count of 0.
    if (count == 0) return AVERROR_EOF;
    std::memcpy(buffer, reader.bytes.data() + reader.at, count);
    reader.at += count;
    return static_cast<int>(count);
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& reader = *static_cast<Reader*>(opaque);
    const auto size = static_cast<std::int64_t>(reader.bytes.size());
    // A question about the size, which must leave the position alone.
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    // The mask drops FFmpeg's extra flag bits from `whence`. With 1000 bytes, SEEK_END and -8 lead
    // to 992.
    if ((whence & 3) == SEEK_CUR) target += static_cast<std::int64_t>(reader.at);
    if ((whence & 3) == SEEK_END) target += size;
    if (target < 0 || target > size) return -1;
    reader.at = static_cast<std::size_t>(target);
    return target;
}

std::string OpenFault(int code) {
    // avformat_open_input gives EINVAL when the demuxer it detected is not among the allowed ones.
    return code == AVERROR(EINVAL) ? "is not a video of the MP4 family"
                                   : "is read by no demuxer (" + ErrorText(code) + ")";
}

// Reads every packet of an opened input: whole, its video decodes a first picture.
std::string WhyNotPlayable(AVFormatContext& format) {
    if (avformat_find_stream_info(&format, nullptr) < 0) return "has streams that cannot be read";
    const int index = av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return "has no video stream";
    const AVStream& stream = *format.streams[index];
    if (std::string why = VideoDecoder::WhyTooLarge(stream.codecpar->width, stream.codecpar->height);
        !why.empty())
        return why;
    CodecPtr codec;
    try {
        // The path is empty because the exception's message is dropped for the wording below.
        codec = OpenDecoder(format, index, "");
    } catch (const MediaException&) {
        return std::string("has no decoder for ") + avcodec_get_name(stream.codecpar->codec_id);
    }
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    bool pictured = false;
    // Packets of the video stream, held against the container's count at the end: 240 read of 300
    // listed is a cut file. A listed count of 0 means unknown and skips that test.
    std::int64_t pictures = 0;
    const auto receive = [&] {
        // A decoder that needs more input gives no frame yet; the next packet tries again.
        if (!pictured && avcodec_receive_frame(codec.get(), frame.get()) == 0) pictured = true;
    };
    int read = 0;
    while ((read = av_read_frame(&format, packet.get())) >= 0) {
        // Taken before the unref, which clears the flags. The demuxer sets this one on a packet it
        // could read just partly.
        const bool cut = (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
        if (packet->stream_index == index) {
            ++pictures;
            if (!pictured && !cut && avcodec_send_packet(codec.get(), packet.get()) == 0) receive();
        }
        av_packet_unref(packet.get());
        if (cut) return "is cut short";
    }
    if (read != AVERROR_EOF) return "cannot be read to its end (" + ErrorText(read) + ")";
    // The container lists its pictures: a file cut at a packet's end misses the rest.
    if (stream.nb_frames > 0 && pictures < stream.nb_frames)
        return "is cut short: " + std::to_string(pictures) + " of its " + std::to_string(stream.nb_frames) +
               " pictures are there";
    if (!pictured && avcodec_send_packet(codec.get(), nullptr) == 0) receive(); // what the decoder holds
    return pictured ? std::string() : "has no picture a decoder can make";
}

} // namespace

std::string WhyNotPlayable(std::span<const std::byte> bytes) {
    QuietLog();
    Reader reader{bytes};
    constexpr int kBufferSize = 4096;
    // From av_malloc because FFmpeg may replace the buffer while it reads; that is why it is later
    // freed through io->buffer and not through this pointer.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    AVIOContext* io = avio_alloc_context(buffer, kBufferSize, 0, &reader, Read, nullptr, Seek);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = InputOptions(kVideoFormats);
    std::string why;
    if (const int opened = avformat_open_input(&format, nullptr, nullptr, &options); opened == 0) {
        why = WhyNotPlayable(*format);
        avformat_close_input(&format);
    } else {
        why = OpenFault(opened);
    }
    av_dict_free(&options);
    // A failed open frees the format context but never the custom reader.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return why;
}

std::string WhyNotPlayableFile(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (const int opened = OpenLocalFile(format, path, kVideoFormats); opened != 0) return OpenFault(opened);
    // Takes ownership after a successful open, so each return of the check closes the input.
    const FormatPtr owned(format);
    return WhyNotPlayable(*owned);
}

} // namespace Zelvane::Platform
