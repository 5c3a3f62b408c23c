/*
 * Records pictures and sound into an MP4 file with H.264 and AAC. The caller's side fills picture
 * slots in a small ring and appends sound to a buffer; one encoder thread takes both, encodes them
 * and writes packets to a partial file. Finish lets that thread work off what is queued, flushes
 * the encoders, completes the file and moves it into place, while Abandon or a failed Finish
 * discards it. An encoding failure is stored by the thread and thrown to the caller at a later
 * call.
 */
#include "platform/media/Mp4Recorder.h"

#include <array>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/media/AudioSamples.h"
#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaException.h"
#include "platform/storage/IOException.h"
#include "platform/storage/PartialFile.h"

namespace Zelvane::Platform {

using namespace Ffmpeg;

namespace {

// Picture times count in 1/90000 s, so half a second is 45000.
constexpr AVRational kVideoTimeBase{1, 90000};
// Pictures waiting for the encoder or being encoded: enough to ride out a slow frame of either side.
constexpr int kQueuedPictures = 4;

// For an output context, whose file was opened with avio_open and must be closed apart from the
// context. avio_closep nulls `pb`, so a file closed earlier is not closed twice.
struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

} // namespace

// While the encoder thread runs, the codecs, `format`, `packet`, `sound`, `soundPts` and
// `pendingSound` are its own; the constructor uses them before it starts and Complete after it is
// joined. `scaler`, `lastPts` and `finished` belong to the caller's side and have no lock, so the
// recorder's public calls must not overlap.
struct Mp4Recorder::State {
    std::string path;
    // Declared before `format` so that it is destroyed after it: when the constructor throws, the
    // output is closed before the partial file goes.
    std::optional<PartialFile> file;
    std::unique_ptr<AVFormatContext, OutputCloser> format;
    CodecPtr video;
    CodecPtr audio;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr; // of RGBA pictures, made on the first
    FramePtr sound{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    // One below the first valid time, so a picture at 0 seconds keeps 0.
    std::int64_t lastPts = -1;
    // Counted in samples per channel, the unit of the sound encoder's time base.
    std::int64_t soundPts = 0;
    std::vector<float> pendingSound; // the encoder thread's, less than one encoder frame
    bool finished = false;

    // Shared with the encoder thread, under `mutex`: a ring of pictures, [next, next + queued) waiting or
    // being encoded; the sound given since the thread last looked; why encoding failed.
    std::mutex mutex;
    std::condition_variable work, room;
    std::array<FramePtr, kQueuedPictures> pictures;
    int next = 0;
    int queued = 0;
    std::vector<float> givenSound;
    std::optional<std::string> failure;
    bool stopping = false;
    bool abandoning = false;
    std::thread encoder;

    ~State() { sws_freeContext(scaler); }

    void Check(int result, const char* what) const {
        if (result < 0) throw MediaException(path + ": " + what + ": " + ErrorText(result));
    }

    // Writes the packets the encoder has ready. EAGAIN means it wants more input, EOF that a flush
    // is complete; both end the loop normally.
    void Drain(AVCodecContext& codec, AVStream& stream) {
        while (true) {
            const int result = avcodec_receive_packet(&codec, packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            Check(result, "cannot encode");
            // The muxer may choose another time base for the stream when the header is written, so
            // times are converted from the encoder's units here.
            av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
            packet->stream_index = stream.index;
            Check(av_interleaved_write_frame(format.get(), packet.get()), "cannot write");
        }
    }

    // A null frame starts the flush, after which the encoder takes no more frames. Draining after
    // each send keeps room in the encoder for the next one.
    void Send(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
        Check(avcodec_send_frame(&codec, frame), "cannot encode");
        Drain(codec, stream);
    }

    // Finds the encoder by name, or by id when `name` is null. The context comes back unopened:
    // the caller sets its fields first, then calls avcodec_open2.
    CodecPtr OpenEncoder(const char* name, AVCodecID id) {
        const AVCodec* codec = name ? avcodec_find_encoder_by_name(name) : avcodec_find_encoder(id);
        if (!codec) throw MediaException(path + ": no " + (name ? name : avcodec_get_name(id)) + " encoder");
        CodecPtr context(avcodec_alloc_context3(codec));
        if (!context) throw MediaException(path + ": out of memory for an encoder");
        return context;
    }

    // Cuts the pending interleaved samples into encoder frames with one plane per channel. With
    // 1024 samples a frame and two channels, 5000 floats make two frames of 2048 and leave 904
    // pending; `flushAll` sends those as a third frame, 452 samples per channel followed by
    // silence.
    void SendSoundFrames(bool flushAll) {
        const auto frameSize = static_cast<std::size_t>(sound->nb_samples);
        const std::size_t perFrame = frameSize * AudioFormat::kChannels;
        std::size_t used = 0;
        while (pendingSound.size() - used >= perFrame || (flushAll && pendingSound.size() > used)) {
            const std::size_t take = std::min(perFrame, pendingSound.size() - used) / AudioFormat::kChannels;
            // The encoder may still hold a reference to the last frame's buffer; this gives the
            // frame a fresh one in that case, so sound already sent is not overwritten.
            Check(av_frame_make_writable(sound.get()), "cannot encode");
            for (int c = 0; c < AudioFormat::kChannels; ++c) {
                auto* plane = reinterpret_cast<float*>(sound->data[c]);
                for (std::size_t i = 0; i < frameSize; ++i)
                    plane[i] =
                        i < take
                            ? pendingSound[used + i * AudioFormat::kChannels + static_cast<std::size_t>(c)]
                            : 0.0f;
            }
            sound->pts = soundPts;
            soundPts += static_cast<std::int64_t>(frameSize);
            Send(*audio, *audioStream, sound.get());
            used += take * AudioFormat::kChannels;
        }
        // Erased once after the loop, so the remainder is moved down a single time.
        pendingSound.erase(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(used));
    }

    // The encoder thread: takes pictures and sound as they are given until told to stop.
    void Encode() {
        std::vector<float> taken;
        std::unique_lock lock(mutex);
        while (true) {
            work.wait(lock, [this] { return queued > 0 || !givenSound.empty() || stopping; });
            // Abandoning leaves at once with work still queued; a normal stop leaves when pictures
            // and sound are both used up.
            if (abandoning || (stopping && queued == 0 && givenSound.empty())) return;
            std::swap(taken, givenSound); // both keep their room, so this allocates nothing
            // The slot stays counted in `queued` until it is encoded, so FreePicture cannot hand
            // it out meanwhile.
            AVFrame* picture = queued > 0 ? pictures[static_cast<std::size_t>(next)].get() : nullptr;
            const bool failed = failure.has_value();
            // Encoding runs without the lock, so the caller can go on queueing.
            lock.unlock();
            std::optional<std::string> why;
            // After a failure the loop still takes pictures and sound but encodes none of it;
            // slots keep coming free and a stop can still run to its end.
            if (!failed) try {
                    if (audio && !taken.empty()) {
                        pendingSound.insert(pendingSound.end(), taken.begin(), taken.end());
                        SendSoundFrames(false);
                    }
                    if (picture) Send(*video, *videoStream, picture);
                } catch (const MediaException& error) {
                    why = error.what();
                }
            // Clearing keeps the capacity, which the next swap hands to `givenSound`.
            taken.clear();
            lock.lock();
            if (why) failure = std::move(why);
            if (picture) {
                next = (next + 1) % kQueuedPictures;
                --queued;
                room.notify_one();
            }
        }
    }

    // A picture slot the caller may fill, once the encoder has room; throws when encoding failed.
    AVFrame& FreePicture() {
        // With `next` 3 and 2 queued, the free slot is (3 + 2) % 4 = 1. The slot is not reserved
        // here; it counts as taken once Queue is called, so each picture must be filled and queued
        // before the next is asked for.
        std::unique_lock lock(mutex);
        room.wait(lock, [this] { return queued < kQueuedPictures || failure; });
        if (failure) throw MediaException(*failure);
        AVFrame& picture = *pictures[static_cast<std::size_t>((next + queued) % kQueuedPictures)];
        lock.unlock();
        // Needs no lock: the encoder thread touches only slots counted in `queued`.
        Check(av_frame_make_writable(&picture), "cannot encode"); // the encoder copied what it kept
        return picture;
    }

    // Stamps the filled slot and hands it over. 1.5 seconds becomes 135000; a second picture at
    // the same time, or an earlier one, gets 135001, because the encoder needs rising times.
    void Queue(AVFrame& picture, double seconds) {
        std::int64_t pts = std::llround(seconds * kVideoTimeBase.den);
        if (pts <= lastPts) pts = lastPts + 1;
        lastPts = pts;
        picture.pts = pts;
        {
            const std::lock_guard lock(mutex);
            // Raising the count under the lock publishes the slot, so its pixels and time must be
            // written before.
            ++queued;
        }
        work.notify_one();
    }

    // Once the join returns, the state can be used without the lock. Both flags are set together,
    // so the thread never sees a stop without knowing its kind.
    void StopEncoder(bool abandon) {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            abandoning = abandon;
        }
        work.notify_one();
        if (encoder.joinable()) encoder.join();
    }

    // Closes the output and removes what was written.
    void Discard() {
        // The output is closed before its file is removed.
        if (format && format->pb) avio_closep(&format->pb);
        file.reset();
    }

    // Runs on the caller's thread after the join. Both encoders are flushed before the trailer,
    // since the index must cover their last packets; the sound remainder is padded and sent before
    // its encoder's flush.
    void Complete() {
        Send(*video, *videoStream, nullptr);
        if (audio) {
            SendSoundFrames(true);
            Send(*audio, *audioStream, nullptr);
        }
        Check(av_write_trailer(format.get()), "cannot complete the file");
        // Closing reports no error of its last write: the flush is checked here.
        avio_flush(format->pb);
        Check(format->pb->error, "cannot write");
        // The file must be closed before it is moved.
        Check(avio_closep(&format->pb), "cannot write");
        try {
            file->MoveIntoPlace();
        } catch (const IOException& error) {
            // Rethrown as MediaException, the type Finish catches to discard the output.
            throw MediaException(error.what());
        }
    }
};

// Sets up in a fixed order: encoder options before opening, opened encoders before their
// parameters are copied to the streams, both streams before the header, and the thread last.
Mp4Recorder::Mp4Recorder(Settings settings)
    : _settings(std::move(settings)), _state(std::make_unique<State>()) {
    State& s = *_state;
    s.path = _settings.path;
    QuietLog();
    if (width() <= 0 || height() <= 0) throw MediaException(s.path + ": cannot record a picture of no size");

    try {
        s.file.emplace(s.path);
    } catch (const IOException& error) {
        throw MediaException(error.what());
    }
    // The muxer writes (and, to put the index at the front, reads back) the partial file. "file:" so that
    // no part of the name ("clip:1.mp4") is taken for a protocol.
    AVFormatContext* raw = nullptr;
    s.Check(avformat_alloc_output_context2(&raw, nullptr, "mp4", ("file:" + s.file->path()).c_str()),
            "cannot make an MP4 file");
    s.format.reset(raw);

    s.video = s.OpenEncoder("libx264", AV_CODEC_ID_H264);
    s.video->width = width();
    s.video->height = height();
    s.video->pix_fmt = AV_PIX_FMT_NV12; // the encoder's own layout, so it takes pictures as they come
    s.video->time_base = kVideoTimeBase;
    s.video->framerate = av_d2q(_settings.frameRate, 100000);
    // A key frame at least each two seconds: 60 pictures at 30 per second.
    s.video->gop_size = static_cast<int>(std::lround(_settings.frameRate * 2));
    // MP4 keeps the codec's headers once in the container, not in the packets; the flag works only
    // if set before the encoder is opened.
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
        s.sound->format = s.audio->sample_fmt;
        // A frame size of 0 means the encoder takes any number of samples, so 1024 is used then.
        s.sound->nb_samples = s.audio->frame_size > 0 ? s.audio->frame_size : 1024;
        s.Check(av_channel_layout_copy(&s.sound->ch_layout, &s.audio->ch_layout), "cannot encode");
        s.sound->sample_rate = s.audio->sample_rate;
        // The buffer's size follows from the format, sample count and layout set above.
        s.Check(av_frame_get_buffer(s.sound.get(), 0), "cannot encode");
    }

    s.Check(avio_open(&s.format->pb, s.format->url, AVIO_FLAG_WRITE), "cannot write");
    // The index at the front, so a browser plays the film while it is still arriving.
    AVDictionary* muxing = nullptr;
    av_dict_set(&muxing, "movflags", "+faststart", 0);
    // Takes the options it knows out of the dictionary; what remains is freed whether or not this
    // succeeds.
    const int written = avformat_write_header(s.format.get(), &muxing);
    av_dict_free(&muxing);
    s.Check(written, "cannot write");

    for (FramePtr& picture : s.pictures) {
        picture.reset(av_frame_alloc());
        if (!picture) throw MediaException(s.path + ": out of memory for a picture");
        picture->format = AV_PIX_FMT_NV12;
        picture->width = width();
        picture->height = height();
        s.Check(av_frame_get_buffer(picture.get(), 0), "cannot encode");
    }
    // Room for one second of sound in each buffer, so ordinary appends need no allocation.
    s.givenSound.reserve(static_cast<std::size_t>(AudioFormat::kSampleRate) * AudioFormat::kChannels);
    s.pendingSound.reserve(static_cast<std::size_t>(AudioFormat::kSampleRate) * AudioFormat::kChannels);
    // Started last, so an exception above never destroys a State with a running thread. The State
    // is on the heap, and the reference stays valid until the destructor has joined the thread.
    s.encoder = std::thread([&s] { s.Encode(); });
}

// Does nothing after Finish; otherwise the unfinished recording is dropped.
Mp4Recorder::~Mp4Recorder() { Abandon(); }

void Mp4Recorder::AddPicture(const YuvPicture& picture, double seconds) {
    State& s = *_state;
    if (s.finished) return;
    if (picture.width != width() || picture.height != height())
        throw MediaException(s.path + ": a picture of " + std::to_string(picture.width) + "x" +
                             std::to_string(picture.height) + " in a recording of " +
                             std::to_string(width()) + "x" + std::to_string(height()));
    // Waits while all four slots are in use, which holds the caller to the encoder's pace.
    AVFrame& frame = s.FreePicture();
    av_image_copy_plane(frame.data[0], frame.linesize[0], picture.luma, picture.lumaStride, width(),
                        height());
    // NV12 chroma has half the rows, but each row holds interleaved pairs and is as many bytes
    // wide as the luma.
    av_image_copy_plane(frame.data[1], frame.linesize[1], picture.chroma, picture.chromaStride, width(),
                        height() / 2);
    s.Queue(frame, seconds);
}

void Mp4Recorder::AddPicture(const std::uint8_t* rgba, double seconds) {
    State& s = *_state;
    if (s.finished) return;
    if (!s.scaler) {
        // Reads pictures of the size in the settings and writes the recording's own width() by
        // height().
        s.scaler = sws_getContext(_settings.width, _settings.height, AV_PIX_FMT_RGBA, width(), height(),
                                  AV_PIX_FMT_NV12, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!s.scaler) throw MediaException(s.path + ": cannot convert the pictures");
    }
    AVFrame& frame = s.FreePicture();
    // The scaler reads four planes' pointers and strides, whatever the format.
    const std::uint8_t* const planes[4] = {rgba, nullptr, nullptr, nullptr};
    const int strides[4] = {_settings.width * 4, 0, 0, 0};
    sws_scale(s.scaler, planes, strides, 0, _settings.height, frame.data, frame.linesize);
    s.Queue(frame, seconds);
}

void Mp4Recorder::AddSound(std::span<const float> interleaved) {
    State& s = *_state;
    // Sound given to a recording without an audio track is ignored.
    if (s.finished || !s.audio || interleaved.empty()) return;
    {
        const std::lock_guard lock(s.mutex);
        if (s.failure) throw MediaException(*s.failure);
        s.givenSound.insert(s.givenSound.end(), interleaved.begin(), interleaved.end());
    }
    s.work.notify_one();
}

// `finished` is set first, so a second call, or the destructor after a throw, does not stop and
// complete again.
void Mp4Recorder::Finish() {
    State& s = *_state;
    if (s.finished) return;
    s.finished = true;
    s.StopEncoder(false);
    try {
        // Read without the lock, as the thread has been joined.
        if (s.failure) throw MediaException(*s.failure);
        s.Complete();
    } catch (const MediaException&) {
        s.Discard();
        throw;
    }
}

void Mp4Recorder::Abandon() {
    State& s = *_state;
    if (s.finished) return;
    s.finished = true;
    // Pictures and sound still queued are not encoded; one already being encoded is waited for.
    s.StopEncoder(true);
    s.Discard();
}

} // namespace Zelvane::Platform
