/*
 * Turns a video file into RGBA pictures one at a time. Packets go from the demuxer to the decoder,
 * and each decoded picture is scaled, copied into a VideoFrame and stamped with its time. The
 * constructor leaves the first picture in `shown`; FrameAt then walks forward with one more
 * picture held in `ahead`, and goes back only through Rewind. All of it works on the one State, so
 * a call moves the position that the next call starts from.
 */
#include "platform/media/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/core/Screen.h"
#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

using namespace Ffmpeg;

namespace {

// The size a picture is handed on at: within Screen::kLargestPictureSide, its shape kept.
std::pair<int, int> Fitted(int width, int height) {
    const int longest = std::max(width, height);
    if (longest <= Screen::kLargestPictureSide) return {width, height};
    // Were the limit 1000, a 4000x3 picture would scale by 0.25 to 1000x1, as 0.75 rounds up. A
    // 4000x1 one would round to a height of 0, which the max lifts to 1.
    const double scale = static_cast<double>(Screen::kLargestPictureSide) / longest;
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

} // namespace

struct VideoDecoder::State {
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    double timeBase = 0;
    double startTime = 0;
    // Stands in for the length when the file gives none.
    double frameDuration = 1.0 / 30;
    double length = 0;
    SwsContext* scaler = nullptr;
    FramePtr decoded{av_frame_alloc()};
    FramePtr converted{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    VideoFrame shown; // the picture on screen
    VideoFrame ahead; // the next picture, decoded but not yet due
    bool haveAhead = false;
    bool ended = false;
    // Goes on counting through a Rewind, so a picture decoded a second time gets a new number.
    std::uint64_t serial = 0;

    ~State() { sws_freeContext(scaler); }

    // Seconds from the stream's start: with a time base of 1/90000 and a start of 1.4 s, a
    // timestamp of 180000 gives 2 - 1.4 = 0.6. A picture without a timestamp is taken as timestamp
    // 0.
    double TimeOf(const AVFrame& frame) const {
        const std::int64_t pts =
            frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : 0;
        return static_cast<double>(pts) * timeBase - startTime;
    }

    // Decodes the next picture into `out`; false at the end of the file.
    bool Decode(VideoFrame& out, const std::string& path) {
        // Pictures are taken out before more is put in: a packet may yield no picture or several,
        // and EAGAIN means that the decoder needs another packet first.
        while (true) {
            const int received = avcodec_receive_frame(codec.get(), decoded.get());
            if (received == 0) {
                Convert(out, path);
                return true;
            }
            if (received == AVERROR_EOF) return false;
            if (received != AVERROR(EAGAIN))
                throw MediaException(path + ": cannot decode: " + ErrorText(received));
            if (ended) return false;
            const int read = av_read_frame(format.get(), packet.get());
            // Whatever made the read fail, the clip ends here: the pictures still inside the
            // decoder come out first, then Decode returns false.
            if (read < 0) {
                ended = true;
                avcodec_send_packet(codec.get(), nullptr); // drain what the decoder holds
                continue;
            }
            // Packets of other streams, such as sound, are dropped. The unref is due for both
            // kinds, as each read hands over a new reference.
            if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
        }
    }

    // Through a padded frame of FFmpeg's own: swscale's vector code writes past the end of a tight row.
    void Convert(VideoFrame& out, const std::string& path) {
        if (const std::string why = WhyTooLarge(decoded->width, decoded->height); !why.empty())
            throw MediaException(path + ": " + why); // a picture larger than the stream said
        const auto [width, height] = Fitted(decoded->width, decoded->height);
        // Gives back the same scaler while sizes and format stay the same, and otherwise frees it
        // and makes another, so the result must replace the old pointer. Area averaging is for
        // shrinking; at an unchanged width bilinear will do.
        scaler = sws_getCachedContext(scaler, decoded->width, decoded->height,
                                      static_cast<AVPixelFormat>(decoded->format), width, height,
                                      AV_PIX_FMT_RGBA, width == decoded->width ? SWS_BILINEAR : SWS_AREA,
                                      nullptr, nullptr, nullptr);
        // The buffer is kept from picture to picture until the size changes. Unref resets the
        // frame's fields, so format and size are set after it and before the allocation that reads
        // them.
        if (converted->width != width || converted->height != height) {
            av_frame_unref(converted.get());
            converted->format = AV_PIX_FMT_RGBA;
            converted->width = width;
            converted->height = height;
            if (av_frame_get_buffer(converted.get(), 0) < 0)
                throw MediaException("out of memory for a picture");
        }
        sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, converted->data,
                  converted->linesize);
        out.width = width;
        out.height = height;
        const auto row = static_cast<std::size_t>(width) * 4;
        out.rgba.resize(row * static_cast<std::size_t>(height));
        // Copied row by row because linesize may exceed the pixels' own bytes: a row of 100 pixels
        // takes 400 bytes, and the padding after it must not end up in `rgba`.
        for (int y = 0; y < height; ++y)
            std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y),
                        converted->data[0] + static_cast<std::ptrdiff_t>(y) * converted->linesize[0], row);
        // Read before the unref below, which clears the timestamp.
        out.time = TimeOf(*decoded);
        out.serial = ++serial;
        av_frame_unref(decoded.get());
    }

    // Starts the clip over and leaves its first picture in `shown`. The flush drops what the
    // decoder still holds from the old position; clearing `haveAhead` does the same for the
    // picture waiting in `ahead`.
    void Rewind(const std::string& path) {
        if (av_seek_frame(format.get(), stream,
                          format->streams[stream]->start_time == AV_NOPTS_VALUE
                              ? 0
                              : format->streams[stream]->start_time,
                          AVSEEK_FLAG_BACKWARD) < 0)
            throw MediaException(path + ": cannot seek to the start");
        avcodec_flush_buffers(codec.get());
        ended = false;
        haveAhead = false;
        if (!Decode(shown, path)) throw MediaException(path + ": has no pictures");
    }
};

VideoDecoder::VideoDecoder(std::string path) : _path(std::move(path)), _state(std::make_unique<State>()) {
    State& s = *_state;
    s.format = OpenInput(_path, kVideoFormats);
    s.stream = av_find_best_stream(s.format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.stream < 0) throw MediaException(_path + ": has no video stream");
    const AVStream& stream = *s.format->streams[s.stream];
    // The declared size is checked before a decoder is opened. Time base and start are then set
    // before the first Decode, as TimeOf needs both.
    if (const std::string why = WhyTooLarge(stream.codecpar->width, stream.codecpar->height); !why.empty())
        throw MediaException(_path + ": " + why);
    s.codec = OpenDecoder(*s.format, s.stream, _path);
    s.timeBase = av_q2d(stream.time_base);
    s.startTime =
        stream.start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(stream.start_time) * s.timeBase;
    if (stream.avg_frame_rate.num > 0) s.frameDuration = 1 / av_q2d(stream.avg_frame_rate);
    if (!s.Decode(s.shown, _path)) throw MediaException(_path + ": has no pictures");
    // The stream's own duration comes first, then the container's, which counts in AV_TIME_BASE
    // units, then a single picture's duration.
    if (stream.duration != AV_NOPTS_VALUE)
        s.length = static_cast<double>(stream.duration) * s.timeBase;
    else if (s.format->duration != AV_NOPTS_VALUE)
        s.length = static_cast<double>(s.format->duration) / AV_TIME_BASE;
    if (s.length <= 0) s.length = s.frameDuration;
}

VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::width() const { return _state->shown.width; }
int VideoDecoder::height() const { return _state->shown.height; }
double VideoDecoder::length() const { return _state->length; }

const VideoFrame& VideoDecoder::FrameAt(double seconds, bool loop) {
    State& s = *_state;
    // NaN and infinity count as the start too, so fmod and the comparisons below get an ordinary
    // number.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // In a clip of 10 s, 23 s becomes 3 s. The wrapped time is mostly earlier than the picture
    // shown, which leads to the Rewind below.
    if (loop && s.length > 0) seconds = std::fmod(seconds, s.length);
    // A small margin keeps a time that falls exactly on a picture's start on that picture.
    const double due = seconds + 1e-6;
    if (due < s.shown.time) s.Rewind(_path);
    while (true) {
        // With pictures every 0.04 s and 0 shown, asking for 0.1 decodes 0.04 and 0.08, shows the
        // latter and leaves 0.12 in `ahead` for a later call. At the end of the file the last
        // picture stays. Swapping lets both frames keep their pixel buffers.
        if (!s.haveAhead) {
            if (!s.Decode(s.ahead, _path)) break;
            s.haveAhead = true;
        }
        if (s.ahead.time > due) break;
        std::swap(s.shown, s.ahead);
        s.haveAhead = false;
    }
    return s.shown;
}

} // namespace Zelvane::Platform
