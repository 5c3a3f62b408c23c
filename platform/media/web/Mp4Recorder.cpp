// The browser build has no encoder: a recording is refused with the reason, before a frame runs.

#include "platform/media/Mp4Recorder.h"

#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

struct Mp4Recorder::State {};

Mp4Recorder::Mp4Recorder(Settings settings) : _settings(std::move(settings)) {
    throw MediaException(_settings.path +
                         ": recording a film needs the desktop build (the browser's has no encoder)");
}

Mp4Recorder::~Mp4Recorder() = default;

void Mp4Recorder::AddPicture(const YuvPicture&, double) {}
void Mp4Recorder::AddPicture(const std::uint8_t*, double) {}
void Mp4Recorder::AddSound(std::span<const float>) {}
void Mp4Recorder::Finish() {}
void Mp4Recorder::Abandon() {}

} // namespace Zelvane::Platform
