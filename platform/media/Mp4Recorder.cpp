#include "platform/media/Mp4Recorder.h"

#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/media/AudioSamples.h"
#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

using namespace Ffmpeg;

namespace {

constexpr AVRational kVideoTimeBase{1, 90000};

struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

} // namespace

struct Mp4Recorder::State {
    std::string path;
    std::unique_ptr<AVFormatContext, OutputCloser> format;
    CodecPtr video;
    CodecPtr audio;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    FramePtr picture{av_frame_alloc()};
    FramePtr source{av_frame_alloc()}; // the RGBA picture, copied into padded rows for swscale
    FramePtr sound{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    std::int64_t lastPts = -1;
    std::int64_t soundPts = 0;
    std::vector<float> pendingSound; // interleaved, less than one encoder frame
    bool finished = false;

    ~State() { sws_freeContext(scaler); }

    void Check(int result, const char* what) const {
        if (result < 0) throw MediaException(path + ": " + what + ": " + ErrorText(result));
    }

    void Drain(AVCodecContext& codec, AVStream& stream) {
        while (true) {
            const int result = avcodec_receive_packet(&codec, packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            Check(result, "cannot encode");
            av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
            packet->stream_index = stream.index;
            Check(av_interleaved_write_frame(format.get(), packet.get()), "cannot write");
        }
    }

    void Send(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
        Check(avcodec_send_frame(&codec, frame), "cannot encode");
        Drain(codec, stream);
    }

    CodecPtr OpenEncoder(const char* name, AVCodecID id) {
        const AVCodec* codec = name ? avcodec_find_encoder_by_name(name) : avcodec_find_encoder(id);
        if (!codec) throw MediaException(path + ": no " + (name ? name : avcodec_get_name(id)) + " encoder");
        CodecPtr context(avcodec_alloc_context3(codec));
        if (!context) throw MediaException(path + ": out of memory for an encoder");
        return context;
    }

    void SendSoundFrames(bool flushAll) {
        const int frameSize = audio->frame_size > 0 ? audio->frame_size : 1024;
        const std::size_t perFrame = static_cast<std::size_t>(frameSize) * AudioFormat::kChannels;
        std::size_t used = 0;
        while (pendingSound.size() - used >= perFrame || (flushAll && pendingSound.size() > used)) {
            const std::size_t take = std::min(perFrame, pendingSound.size() - used) / AudioFormat::kChannels;
            av_frame_unref(sound.get());
            sound->format = audio->sample_fmt;
            sound->nb_samples = frameSize;
            av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
            sound->sample_rate = audio->sample_rate;
            Check(av_frame_get_buffer(sound.get(), 0), "cannot encode");
            for (int c = 0; c < AudioFormat::kChannels; ++c) {
                auto* plane = reinterpret_cast<float*>(sound->data[c]);
                for (int i = 0; i < frameSize; ++i)
                    plane[i] =
                        static_cast<std::size_t>(i) < take
                            ? pendingSound[used + static_cast<std::size_t>(i) * AudioFormat::kChannels +
                                           static_cast<std::size_t>(c)]
                            : 0.0f;
            }
            sound->pts = soundPts;
            soundPts += frameSize;
            Send(*audio, *audioStream, sound.get());
            used += take * AudioFormat::kChannels;
        }
        pendingSound.erase(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(used));
    }
};

Mp4Recorder::Mp4Recorder(Settings settings)
    : _settings(std::move(settings)), _state(std::make_unique<State>()) {
    State& s = *_state;
    s.path = _settings.path;
    QuietLog();
    const int width = _settings.width & ~1, height = _settings.height & ~1;
    if (width <= 0 || height <= 0) throw MediaException(s.path + ": cannot record a picture of no size");

    AVFormatContext* raw = nullptr;
    s.Check(avformat_alloc_output_context2(&raw, nullptr, "mp4", s.path.c_str()), "cannot make an MP4 file");
    s.format.reset(raw);

    s.video = s.OpenEncoder("libx264", AV_CODEC_ID_H264);
    s.video->width = width;
    s.video->height = height;
    s.video->pix_fmt = AV_PIX_FMT_YUV420P;
    s.video->time_base = kVideoTimeBase;
    s.video->framerate = av_d2q(_settings.frameRate, 100000);
    s.video->gop_size = static_cast<int>(std::lround(_settings.frameRate * 2));
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Fast enough to record faster than real time on two cores, still small for a few minutes of app.
    av_opt_set(s.video->priv_data, "preset", "veryfast", 0);
    av_opt_set(s.video->priv_data, "crf", "22", 0);
    s.Check(avcodec_open2(s.video.get(), s.video->codec, nullptr), "cannot open the H.264 encoder");
    s.videoStream = avformat_new_stream(s.format.get(), nullptr);
    s.videoStream->time_base = kVideoTimeBase;
    s.videoStream->avg_frame_rate = s.video->framerate;
    s.Check(avcodec_parameters_from_context(s.videoStream->codecpar, s.video.get()),
            "cannot set up the video");

    if (_settings.withAudio) {
        s.audio = s.OpenEncoder(nullptr, AV_CODEC_ID_AAC);
        s.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        s.audio->sample_rate = AudioFormat::kSampleRate;
        av_channel_layout_default(&s.audio->ch_layout, AudioFormat::kChannels);
        s.audio->bit_rate = 128000;
        s.audio->time_base = {1, AudioFormat::kSampleRate};
        if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        s.Check(avcodec_open2(s.audio.get(), s.audio->codec, nullptr), "cannot open the AAC encoder");
        s.audioStream = avformat_new_stream(s.format.get(), nullptr);
        s.audioStream->time_base = s.audio->time_base;
        s.Check(avcodec_parameters_from_context(s.audioStream->codecpar, s.audio.get()),
                "cannot set up the sound");
    }

    // "file:" so that no part of the name ("clip:1.mp4") is taken for a protocol.
    s.Check(avio_open(&s.format->pb, ("file:" + s.path).c_str(), AVIO_FLAG_WRITE), "cannot write");
    // The index at the front, so a browser plays the film while it is still arriving.
    AVDictionary* muxing = nullptr;
    av_dict_set(&muxing, "movflags", "+faststart", 0);
    const int written = avformat_write_header(s.format.get(), &muxing);
    av_dict_free(&muxing);
    s.Check(written, "cannot write");

    s.picture->format = AV_PIX_FMT_YUV420P;
    s.picture->width = width;
    s.picture->height = height;
    s.Check(av_frame_get_buffer(s.picture.get(), 0), "cannot encode");
    s.source->format = AV_PIX_FMT_RGBA;
    s.source->width = _settings.width;
    s.source->height = _settings.height;
    s.Check(av_frame_get_buffer(s.source.get(), 0), "cannot encode");
    s.scaler = sws_getContext(_settings.width, _settings.height, AV_PIX_FMT_RGBA, width, height,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
}

Mp4Recorder::~Mp4Recorder() {
    try {
        Finish();
    } catch (const MediaException&) {
        // A destructor cannot report; Finish is called on purpose where the result matters.
    }
}

void Mp4Recorder::AddPicture(const std::uint8_t* rgba, double seconds) {
    State& s = *_state;
    if (s.finished) return;
    std::int64_t pts = std::llround(seconds * kVideoTimeBase.den);
    if (pts <= s.lastPts) pts = s.lastPts + 1;
    s.lastPts = pts;
    s.Check(av_frame_make_writable(s.picture.get()), "cannot encode");
    const auto row = static_cast<std::size_t>(_settings.width) * 4;
    for (int y = 0; y < _settings.height; ++y)
        std::memcpy(s.source->data[0] + static_cast<std::ptrdiff_t>(y) * s.source->linesize[0],
                    rgba + row * static_cast<std::size_t>(y), row);
    sws_scale(s.scaler, s.source->data, s.source->linesize, 0, _settings.height, s.picture->data,
              s.picture->linesize);
    s.picture->pts = pts;
    s.Send(*s.video, *s.videoStream, s.picture.get());
}

void Mp4Recorder::AddSound(std::span<const float> interleaved) {
    State& s = *_state;
    if (s.finished || !s.audio) return;
    s.pendingSound.insert(s.pendingSound.end(), interleaved.begin(), interleaved.end());
    s.SendSoundFrames(false);
}

void Mp4Recorder::Finish() {
    State& s = *_state;
    if (s.finished) return;
    s.finished = true;
    s.Send(*s.video, *s.videoStream, nullptr);
    if (s.audio) {
        s.SendSoundFrames(true);
        s.Send(*s.audio, *s.audioStream, nullptr);
    }
    s.Check(av_write_trailer(s.format.get()), "cannot complete the file");
    avio_closep(&s.format->pb);
}

} // namespace Zelvane::Platform
