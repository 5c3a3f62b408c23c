#pragma once
// Records pictures and sound into an MP4 file: H.264 video (libx264) at the
// pictures' size, and AAC sound in AudioFormat when asked for. Pictures come
// with their time, so a run whose frame time changes still plays at its pace.
//
// The encoders run on the recorder's own thread: a picture or a sound is copied
// into buffers kept for the purpose and the call returns, waiting only when the
// encoder is a few pictures behind. The file is written beside its destination
// under a partial name and moved over it once Finish has completed it, so a
// recording that fails, is abandoned or is killed leaves the destination as it was.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/media/YuvPicture.h"

namespace Zelvane::Platform {

class Mp4Recorder {
public:
    struct Settings {
        std::string path;
        int width = 0; // odd sizes are recorded one pixel smaller, as H.264 needs even ones
        int height = 0;
        double frameRate = 30; // nominal pictures per second
        bool withAudio = true;
    };

    // Throws MediaException naming the file when it cannot be made.
    explicit Mp4Recorder(Settings settings);
    // Abandons a recording that was not finished.
    ~Mp4Recorder();
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    // The size pictures are recorded at: the settings' made even.
    int width() const { return _settings.width & ~1; }
    int height() const { return _settings.height & ~1; }

    // A picture of width() × height(); `seconds` from the start, increasing. Copied before the call returns.
    // These three throw MediaException naming the file once encoding or writing has failed.
    void AddPicture(const YuvPicture& picture, double seconds);
    // RGBA rows top to bottom, `width × height` of the settings.
    void AddPicture(const std::uint8_t* rgba, double seconds);
    // Interleaved samples following the previous ones.
    void AddSound(std::span<const float> interleaved);
    // Encodes what is left, completes the file and moves it over the destination. Throws MediaException
    // naming the file when any of it failed; the destination then stays as it was. Later calls do nothing.
    void Finish();
    // Stops and removes what was written: the destination stays as it was. Later calls do nothing.
    void Abandon();

    const Settings& settings() const { return _settings; }

private:
    struct State;
    Settings _settings;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform
