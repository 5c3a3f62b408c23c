#pragma once
// Converts a decoded FFmpeg picture into a BgrTarget; for this folder's readers.

extern "C" {
#include <libavutil/frame.h>
struct SwsContext;
}

#include "platform/media/BgrPictures.h"

namespace Zelvane::Platform::Ffmpeg {

// `scaler` is kept between pictures (and freed by the caller with sws_freeContext).
void ConvertToBgr(const AVFrame& picture, SwsContext*& scaler, const BgrTarget& into);

} // namespace Zelvane::Platform::Ffmpeg
