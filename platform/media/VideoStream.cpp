/*
 * Reads a file or a network stream picture by picture, converting each into the caller's BGR
 * target. The constructor opens the source with only the protocols its kind allows, finds the
 * video stream and opens its decoder; Read then feeds packets in until a picture comes out. Arm
 * sets a deadline before each stage that may wait, and Interrupt makes FFmpeg give up once it has
 * passed.
 */
#include "platform/media/VideoStream.h"

#include <array>
#include <cmath>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/BgrConversion.h"
#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

using namespace Ffmpeg;

namespace {

// What a file may be read through, and what a network stream may (its own protocols, the transports
// under them, and the encryption over them), so a crafted file cannot reach out to the network.
constexpr const char* kFileProtocols = "file";
constexpr const char* kNetworkProtocols = "http,https,httpproxy,tls,tcp,udp,rtp,srtp,crypto";
constexpr std::array<const char*, 4> kNetworkSchemes{"rtsp://", "rtsps://", "http://", "https://"};

} // namespace

struct VideoStream::State {
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    double timeBase = 0;
    double startTime = 0;
    FramePtr decoded{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    SwsContext* scaler = nullptr;
    bool ended = false;
    std::chrono::milliseconds timeout;
    std::chrono::steady_clock::time_point deadline; // of the read in progress

    ~State() { sws_freeContext(scaler); }

    // FFmpeg asks this while it waits on the network: non-zero gives up.
    static int Interrupt(void* opaque) {
        const auto* state = static_cast<const State*>(opaque);
        return std::chrono::steady_clock::now() > state->deadline ? 1 : 0;
    }
    void Arm() { deadline = std::chrono::steady_clock::now() + timeout; }
};

bool VideoStream::IsNetworkAddress(const std::string& source) {
    for (const char* scheme : kNetworkSchemes)
        if (source.rfind(scheme, 0) == 0) return true;
    return false;
}

VideoStream::VideoStream(std::string source, Kind kind, std::chrono::milliseconds timeout)
    : _source(std::move(source)), _state(std::make_unique<State>()) {
    State& s = *_state;
    s.timeout = timeout;
    QuietLog();
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) throw MediaException(_source + ": out of memory for a reader");
    // FFmpeg keeps this pointer for as long as the reader lives. The State is on the heap and does
    // not move, so the pointer stays good.
    raw->interrupt_callback = {&State::Interrupt, &s};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", kind == Kind::Network ? kNetworkProtocols : kFileProtocols,
                0);
    // Must come before the open: an unset deadline lies in the past, and the first wait would be
    // given up at once.
    s.Arm();
    const int opened = avformat_open_input(&raw, _source.c_str(), nullptr, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open worked, and before the throw.
    av_dict_free(&options);
    if (opened < 0) throw MediaException(_source + ": cannot open: " + ErrorText(opened)); // raw is freed
    // Owned by the State only from here on, since a failed open has already freed it; a throw
    // further down frees it through `format`.
    s.format.reset(raw);
    // Looking for the streams reads from the source again and gets a full timeout of its own.
    s.Arm();
    if (const int found = avformat_find_stream_info(raw, nullptr); found < 0)
        throw MediaException(_source + ": cannot read its streams: " + ErrorText(found));
    s.stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.stream < 0) throw MediaException(_source + ": has no video stream");
    s.codec = OpenDecoder(*raw, s.stream, _source);
    const AVStream& stream = *raw->streams[s.stream];
    s.timeBase = av_q2d(stream.time_base);
    s.startTime =
        stream.start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(stream.start_time) * s.timeBase;
}

VideoStream::~VideoStream() = default;

bool VideoStream::Read(const BgrTarget& into, double& seconds) {
    State& s = *_state;
    // One deadline serves the whole call. Packets of other streams do not extend it, so a source
    // that sends sound but no picture still runs out of time.
    s.Arm();
    while (true) {
        const int received = avcodec_receive_frame(s.codec.get(), s.decoded.get());
        if (received == 0) {
            ConvertToBgr(*s.decoded, s.scaler, into);
            const std::int64_t pts =
                s.decoded->best_effort_timestamp != AV_NOPTS_VALUE ? s.decoded->best_effort_timestamp : 0;
            // With a time base of 1/1000 and a start of 0.5 s, timestamp 1500 gives 1 s.
            seconds = static_cast<double>(pts) * s.timeBase - s.startTime;
            av_frame_unref(s.decoded.get());
            return true;
        }
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN))
            throw MediaException(_source + ": cannot decode: " + ErrorText(received));
        if (s.ended) return false;
        const int read = av_read_frame(s.format.get(), s.packet.get());
        // This is the code a read returns when Interrupt has stopped it. The message counts whole
        // seconds: 2500 ms reads as 2 s.
        if (read == AVERROR_EXIT)
            throw MediaException(_source + ": sent no picture for " +
                                 std::to_string(s.timeout.count() / 1000) + " s");
        if (read < 0) {
            // Only a true end of the source leads to the draining below. Other errors throw, so a
            // lost connection is not mistaken for the end of the video.
            if (read != AVERROR_EOF) throw MediaException(_source + ": broke off: " + ErrorText(read));
            s.ended = true;
            avcodec_send_packet(s.codec.get(), nullptr); // drain what the decoder holds
            continue;
        }
        if (s.packet->stream_index == s.stream) avcodec_send_packet(s.codec.get(), s.packet.get());
        av_packet_unref(s.packet.get());
    }
}

std::optional<double> VideoStream::frameRate() const {
    const AVStream& stream = *_state->format->streams[_state->stream];
    const double rate = stream.avg_frame_rate.num > 0 ? av_q2d(stream.avg_frame_rate) : 0;
    // 30000/1001 gives about 29.97. A rate that is missing, infinite through a zero denominator,
    // or 1000 and more counts as unknown.
    if (std::isfinite(rate) && rate > 0 && rate < 1000) return rate;
    return std::nullopt;
}

std::optional<long> VideoStream::frameCount() const {
    const AVStream& stream = *_state->format->streams[_state->stream];
    // FFmpeg gives 0 when it does not know the count. The upper bound keeps the number within a
    // 32-bit long.
    if (stream.nb_frames > 0 && stream.nb_frames < 1000000000) return static_cast<long>(stream.nb_frames);
    return std::nullopt;
}

} // namespace Zelvane::Platform
