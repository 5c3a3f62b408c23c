#pragma once
// An audio source plays one clip at a volume kept within 0..1. The headless
// backend makes no sound: it keeps the requested state and records every play
// and stop in the MediaLog.

#include "platform/core/Assets.h"
#include "platform/core/Component.h"

namespace Zelvane::Platform {

class AudioSource : public Component {
public:
    const AudioClipRef& clip() const { return _clip; }
    void setClip(AudioClipRef clip) { _clip = std::move(clip); }

    float volume() const { return _volume; }
    // Clamped to 0..1.
    void setVolume(float value);

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }

private:
    AudioClipRef _clip;
    float _volume = 1;
    bool _playing = false;
};

} // namespace Zelvane::Platform
