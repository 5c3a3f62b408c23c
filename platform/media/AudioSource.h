#pragma once
// An audio source plays one clip at a volume kept within 0..1, from the start on
// each Play, on the engine's real time. Every play and stop is recorded in the
// MediaLog; the AudioMixer reads the sources to make the sound.

#include "platform/core/Assets.h"
#include "platform/core/Component.h"

namespace Zelvane::Platform {

class AudioSource : public Component {
public:
    static ComponentType Describe();
    bool loop = false; // authored

    const AudioClipRef& clip() const { return _clip; }
    void setClip(AudioClipRef clip) { _clip = std::move(clip); }

    float volume() const { return _volume; }
    // Clamped to 0..1.
    void setVolume(float value);

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    // Real seconds since the latest Play.
    double time() const;
    // The engine's real time at the latest Play: each play has its own.
    double startedAt() const { return _startedAt; }

private:
    AudioClipRef _clip;
    float _volume = 1;
    bool _playing = false;
    double _startedAt = 0;
};

} // namespace Zelvane::Platform
