#pragma once
// Records pictures and sound into an MP4 file: H.264 video (libx264) at the
// pictures' size, and AAC sound in AudioFormat when asked for. Pictures come
// with their time, so a run whose frame time changes still plays at its pace.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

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
    ~Mp4Recorder();
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    // RGBA rows top to bottom, `width × height` of the settings; `seconds` from the start, increasing.
    void AddPicture(const std::uint8_t* rgba, double seconds);
    // Interleaved samples following the previous ones.
    void AddSound(std::span<const float> interleaved);
    // Flushes the encoders and completes the file; later calls do nothing.
    void Finish();

    const Settings& settings() const { return _settings; }

private:
    struct State;
    Settings _settings;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform
