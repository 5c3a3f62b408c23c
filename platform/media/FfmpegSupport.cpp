#include "platform/media/FfmpegSupport.h"

#include "platform/media/MediaException.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>

#include "platform/core/EngineLog.h"

namespace Zelvane::Platform::Ffmpeg {

namespace {

// FFmpeg hands a line over in pieces; each thread gathers its own up to the line feed.
void ToEngineLog(void*, int level, const char* format, va_list arguments) {
    if (level > av_log_get_level()) return;
    thread_local std::string line;
    char piece[1024];
    std::vsnprintf(piece, sizeof piece, format, arguments);
    line += piece;
    if (line.empty() || line.back() != '\n') return;
    line.pop_back();
    // Without FFmpeg's own prefix, which names a context by its address: a run's lines stay the same.
    if (EngineLog* log = EngineLog::OnThisThread(); log && !line.empty())
        log->Write({LogLevel::Info, line, "FFmpeg", {}});
    line.clear();
}

} // namespace

void QuietLog() {
    av_log_set_level(AV_LOG_ERROR);
    av_log_set_callback(ToEngineLog);
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

AVDictionary* InputOptions(const char* formats) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    if (formats) av_dict_set(&options, "format_whitelist", formats, 0);
    return options;
}

int OpenLocalFile(AVFormatContext*& format, const std::string& path, const char* formats) {
    QuietLog();
    AVDictionary* options = InputOptions(formats);
    const std::string address = path.starts_with("file:") ? path : "file:" + path;
    const int opened = avformat_open_input(&format, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    return opened;
}

FormatPtr OpenInput(const std::string& path, const char* formats) {
    AVFormatContext* raw = nullptr;
    const int opened = OpenLocalFile(raw, path, formats);
    // A demuxer took the file, but not one of those allowed (a playlist, say).
    if (opened == AVERROR(EINVAL) && formats)
        throw MediaException(path + ": cannot open: not a video of the MP4 family");
    if (opened < 0) throw MediaException(path + ": cannot open: " + ErrorText(opened));
    FormatPtr format(raw);
    if (const int result = avformat_find_stream_info(format.get(), nullptr); result < 0)
        throw MediaException(path + ": cannot read its streams: " + ErrorText(result));
    return format;
}

// The index must be a valid stream of this format, as it is used unchecked.
CodecPtr OpenDecoder(const AVFormatContext& format, int index, const std::string& path) {
    const AVCodecParameters* parameters = format.streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) throw MediaException(path + ": no decoder for " + avcodec_get_name(parameters->codec_id));
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) throw MediaException(path + ": out of memory for a decoder");
    // The parameters and the thread count must be in place before avcodec_open2, which sets the
    // decoder up from them.
    avcodec_parameters_to_context(context.get(), parameters);
    // Clips are small: one thread keeps decoding exact and cheap to start.
    context->thread_count = 1;
    if (const int result = avcodec_open2(context.get(), codec, nullptr); result < 0)
        throw MediaException(path + ": cannot open its decoder: " + ErrorText(result));
    return context;
}

} // namespace Zelvane::Platform::Ffmpeg
