#pragma once
// Plays one of a list of audio tracks, chosen by a 1-based track number, with a
// two-second fade-in, and stops it on request. The two operations are the entry
// points for the controls that play and stop sound.

#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioSource.h"
#include "platform/tasks/ResumableTask.h"

class AudioManager : public Zelvane::Platform::Component {
public:
    static Zelvane::Platform::ComponentType Describe();
    // Looked up on the first frame: the audio source on the same object.
    Zelvane::Platform::Ref<Zelvane::Platform::AudioSource> audio_src;
    // Track number n is Tracks[n - 1].
    std::vector<Zelvane::Platform::AudioClipRef> Tracks;

    // Fails with an index-out-of-range error for a number outside 1..Tracks.size().
    void StartTrack_audio(int i);
    // Stops at once, without a fade; a running fade goes on to its end.
    void StopTrack_audio();

protected:
    void Start() override;

private:
    Zelvane::Platform::AudioSource& Source() const;
    // Volume from 0 to 1 in steps of 0.05 every 0.1 s: 20 steps, 2 seconds.
    Zelvane::Platform::ResumableTask Vol_Control();
};
