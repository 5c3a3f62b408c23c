/*
 * Opens media files and decoders for the folder's FFmpeg code, turning failures into
 * MediaException and handing results back in owning pointers. A caller opens the input first,
 * picks a stream and then asks for its decoder.
 */
#include "platform/media/FfmpegSupport.h"

#include "platform/media/MediaException.h"

extern "C" {
#include <libavutil/log.h>
}

namespace Zelvane::Platform::Ffmpeg {

void QuietLog() { av_log_set_level(AV_LOG_ERROR); }

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

FormatPtr OpenInput(const std::string& path) {
    QuietLog();
    AVFormatContext* raw = nullptr;
    // avformat_open_input frees the context itself on failure, so raw is given an owner only after
    // success.
    if (const int result = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); result < 0)
        throw MediaException(path + ": cannot open: " + ErrorText(result));
    FormatPtr format(raw);
    // Some formats do not describe their streams fully in the header, so this reads ahead to fill
    // in the parameters that OpenDecoder copies.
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
