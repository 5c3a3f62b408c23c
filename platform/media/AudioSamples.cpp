/*
 * Decodes one sound file into memory as interleaved samples in the mixer's format. Packets of the
 * chosen audio stream go to the decoder, and each frame it yields passes through the resampler and
 * is appended to the result. At the end of input the decoder is drained first and the resampler
 * after it, so the tail of the sound is kept.
 */
#include "platform/media/AudioSamples.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

using namespace Ffmpeg;

namespace {

struct ResamplerFreer {
    // swr_free wants the address of a pointer, and the by-value parameter supplies one.
    void operator()(SwrContext* context) const { swr_free(&context); }
};

void Append(SwrContext& resampler, const AVFrame* frame, AudioSamples& out) {
    const int input = frame ? frame->nb_samples : 0;
    // An upper bound that counts samples the resampler has buffered as well as the new input. The
    // vector grows by that much, then shrinks to what was really made; a failed conversion adds
    // nothing.
    const int room = swr_get_out_samples(&resampler, input);
    if (room <= 0) return;
    const std::size_t at = out.interleaved.size();
    out.interleaved.resize(at + static_cast<std::size_t>(room) * AudioFormat::kChannels);
    auto* target = reinterpret_cast<std::uint8_t*>(out.interleaved.data() + at);
    const int made =
        swr_convert(&resampler, &target, room,
                    frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, input);
    out.interleaved.resize(at + static_cast<std::size_t>(std::max(made, 0)) * AudioFormat::kChannels);
}

} // namespace

AudioSamples DecodeAudioFile(const std::string& path, double longestSeconds) {
    FormatPtr format = OpenInput(path, nullptr);
    // The container's duration is in AV_TIME_BASE units, millionths of a second, so 600 s reads as
    // 600000000. An unknown duration passes here and is caught while decoding.
    if (format->duration != AV_NOPTS_VALUE &&
        static_cast<double>(format->duration) / AV_TIME_BASE > longestSeconds)
        throw MediaException(ClipTooLong(path, longestSeconds));
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) throw MediaException(path + ": has no audio stream");
    CodecPtr codec = OpenDecoder(*format, stream, path);

    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, AudioFormat::kChannels);
    AVChannelLayout inLayout;
    // Some files give a channel count without saying which speakers they mean. The resampler needs
    // a real layout, so the default one for that count is used, with at least one channel.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec->ch_layout.nb_channels == 0)
        av_channel_layout_default(&inLayout, std::max(codec->ch_layout.nb_channels, 1));
    else
        av_channel_layout_copy(&inLayout, &codec->ch_layout);
    SwrContext* raw = nullptr;
    const int made = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, AudioFormat::kSampleRate,
                                         &inLayout, codec->sample_fmt, codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    // Owned before the check below, so a context that fails to initialise is still freed by the
    // throw.
    std::unique_ptr<SwrContext, ResamplerFreer> resampler(raw);
    if (made < 0 || swr_init(resampler.get()) < 0) throw MediaException(path + ": cannot convert its sound");

    AudioSamples samples;
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    bool ended = false;
    while (true) {
        // Frames are taken out until the decoder asks for more, and only then is a packet sent, so
        // it has room for each one.
        const int received = avcodec_receive_frame(codec.get(), frame.get());
        if (received == 0) {
            Append(*resampler, frame.get(), samples);
            av_frame_unref(frame.get());
            // A header may say less than the file holds: the limit is kept while decoding too.
            if (samples.seconds() > longestSeconds) throw MediaException(ClipTooLong(path, longestSeconds));
            continue;
        }
        if (received == AVERROR_EOF) break;
        if (received != AVERROR(EAGAIN))
            throw MediaException(path + ": cannot decode: " + ErrorText(received));
        if (ended) break;
        if (av_read_frame(format.get(), packet.get()) < 0) {
            ended = true;
            // A null packet tells the decoder that no more input comes; it then hands over the
            // frames it still holds and reports AVERROR_EOF.
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
    }
    Append(*resampler, nullptr, samples); // what the resampler still holds
    return samples;
}

} // namespace Zelvane::Platform
