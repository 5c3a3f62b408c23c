#pragma once
// Plays the mixer's sound through the page's WebAudio context, as the desktop's
// SdlAudioOutput plays it on the sound device: each Feed() schedules what the
// mixer made since the previous call right after what is already scheduled, a
// short lead ahead of the context's clock. A schedule that ran dry starts again
// that lead ahead; one grown past the longest lead (a clock slower than the
// engine's) drops what would come too late, so the sound stays with the picture.
// Browsers start a context only after the user's gesture: the page makes it then.

#include "platform/media/AudioMixer.h"

namespace Zelvane::Platform {

class WebAudioOutput {
public:
    static constexpr double kLeadSeconds = 0.08;
    static constexpr double kLongestLeadSeconds = 0.3;

    // Throws MediaException when the page has no running sound context (no gesture yet, or none allowed).
    explicit WebAudioOutput(AudioMixer& mixer);
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    // Schedules the sound of the frames run since the previous call.
    void Feed();
    // Seconds of sound scheduled and not yet played.
    double queuedSeconds() const;

private:
    AudioMixer& _mixer;
};

} // namespace Zelvane::Platform
