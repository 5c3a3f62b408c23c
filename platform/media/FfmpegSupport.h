#pragma once
// Small helpers shared by the FFmpeg-backed classes of this folder.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <string>

namespace Zelvane::Platform::Ffmpeg {

// FFmpeg's own lines, errors and worse, go to the engine log bound on the calling
// thread (EngineLog::ThreadScope; an engine binds its own for each frame) as info
// lines of context "FFmpeg", beside the failure the engine reports itself; never
// to the terminal, and nowhere on a thread with no log bound. FFmpeg has one log
// for the whole process, so this sets the same level and callback each time it is
// called, for every caller alike.
void QuietLog();

// FFmpeg's own text for an error code.
std::string ErrorText(int code);

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// The demuxers of the MP4 family, the only videos the app plays. Downloaded files are not
// trusted: another demuxer (a playlist's, say) could make FFmpeg open the files or
// addresses a file names.
inline constexpr const char* kVideoFormats = "mov,mp4,m4a,3gp,3g2,mj2";

// The options every input is opened with: only the file protocol, so nothing a file
// names reaches the network, and, given, only those demuxers. The caller frees them.
AVDictionary* InputOptions(const char* formats);
// Opens the local file `path` with InputOptions, as avformat_open_input does (its result);
// "file:" goes first, so no part of a name ("clip:1.mp4") is taken for a protocol.
int OpenLocalFile(AVFormatContext*& format, const std::string& path, const char* formats);

// Opens the local file `path` for reading with its streams read, with the given demuxers
// only (null: any); throws MediaException naming the file.
FormatPtr OpenInput(const std::string& path, const char* formats);
// A decoder for stream `index` of `format`, opened.
CodecPtr OpenDecoder(const AVFormatContext& format, int index, const std::string& path);

} // namespace Zelvane::Platform::Ffmpeg
