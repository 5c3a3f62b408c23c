#pragma once
// Plays the mixer's sound on the desktop's sound device (SDL2), as a live window
// does: each Feed() queues what the mixer made since the previous call, so the
// device plays the engine's real time a short, steady lead behind it. A queue
// that ran dry (a frame that stalled) is primed with that lead of silence again;
// one grown past the longest lead (a device slower than the clock) is cut back,
// so the sound never drifts away from the picture.

#include <memory>
#include <string>

#include "platform/media/AudioMixer.h"

namespace Zelvane::Platform {

class SdlAudioOutput {
public:
    static constexpr double kLeadSeconds = 0.06;
    static constexpr double kLongestLeadSeconds = 0.25;

    // Opens the default device for 48 kHz stereo float samples (SDL_AUDIODRIVER
    // chooses the driver: `dummy` or `disk` for tests). Throws MediaException saying why.
    explicit SdlAudioOutput(AudioMixer& mixer);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Queues the sound of the frames run since the previous call.
    void Feed();
    // Seconds of sound queued and not yet played.
    double queuedSeconds() const;
    // "pulseaudio", "dummy", …
    std::string driver() const;

private:
    struct State;
    AudioMixer& _mixer;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform
