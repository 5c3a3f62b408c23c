/*
 * Converts a decoded picture to packed BGR at its own size, writing straight into memory the
 * caller provides.
 */
#include "platform/media/BgrConversion.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/MediaException.h"

namespace Zelvane::Platform::Ffmpeg {

void ConvertToBgr(const AVFrame& picture, SwsContext*& scaler, const BgrTarget& into) {
    const int width = picture.width, height = picture.height;
    // Reuses the scaler while size and pixel format stay the same; otherwise the old one is freed
    // and replaced, hence the pointer by reference.
    scaler = sws_getCachedContext(scaler, width, height, static_cast<AVPixelFormat>(picture.format), width,
                                  height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) throw MediaException("cannot convert pictures of this pixel format");
    std::uint8_t* const rows[4] = {into(width, height), nullptr, nullptr, nullptr};
    const int strides[4] = {width * 3, 0, 0, 0};
    sws_scale(scaler, picture.data, picture.linesize, 0, height, rows, strides);
}

} // namespace Zelvane::Platform::Ffmpeg
