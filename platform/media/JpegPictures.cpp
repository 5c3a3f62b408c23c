/*
 * Turns one JPEG at a time into BGR rows with FFmpeg's MJPEG decoder. The constructor opens the
 * decoder once, and each Decode sends it one packet, takes one frame and passes that to
 * ConvertToBgr. Packet, frame and scaler are kept in the state between calls, so calls on one
 * object must not overlap.
 */
#include "platform/media/JpegPictures.h"

#include <climits>
#include <cstring>
#include <string>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/BgrConversion.h"
#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

using namespace Ffmpeg;

struct JpegPictures::State {
    CodecPtr codec;
    FramePtr decoded{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    SwsContext* scaler = nullptr;

    // The scaler is a raw pointer, so it is freed by hand; null is accepted if no picture was
    // converted.
    ~State() { sws_freeContext(scaler); }
};

JpegPictures::JpegPictures() : _state(std::make_unique<State>()) {
    QuietLog();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    if (!codec) throw MediaException("no JPEG decoder in this FFmpeg");
    _state->codec.reset(avcodec_alloc_context3(codec));
    if (!_state->codec || avcodec_open2(_state->codec.get(), codec, nullptr) < 0)
        throw MediaException("cannot open the JPEG decoder");
}

JpegPictures::~JpegPictures() = default;

void JpegPictures::Decode(const std::uint8_t* bytes, std::size_t size, const BgrTarget& into) {
    State& s = *_state;
    // Copied into a packet of FFmpeg's own, which ends in the zeroed padding its decoders may read into.
    if (size > static_cast<std::size_t>(INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE))
        throw MediaException("a JPEG picture of " + std::to_string(size) + " bytes is too large");
    int result = av_new_packet(s.packet.get(), static_cast<int>(size));
    if (result < 0) throw MediaException("out of memory for a JPEG picture");
    std::memcpy(s.packet->data, bytes, size);
    result = avcodec_send_packet(s.codec.get(), s.packet.get());
    // The decoder holds its own reference to the data, so the packet can be emptied for the next
    // call, also when sending failed.
    av_packet_unref(s.packet.get());
    if (result >= 0) result = avcodec_receive_frame(s.codec.get(), s.decoded.get());
    if (result < 0) throw MediaException("not a JPEG picture: " + ErrorText(result));
    ConvertToBgr(*s.decoded, s.scaler, into);
    av_frame_unref(s.decoded.get());
}

} // namespace Zelvane::Platform
