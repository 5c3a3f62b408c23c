/*
 * Keeps the play state that the mixer polls: starting and stopping make no sound themselves, but
 * set a flag and a start time and record an event.
 */
#include "platform/media/AudioSource.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MediaLog.h"

namespace Zelvane::Platform {

// NaN slips through range comparisons, so it is turned into silence before clamping.
void AudioSource::setVolume(float value) { _volume = std::isnan(value) ? 0.0f : Clamp01(value); }

double AudioSource::time() const { return _playing ? engine().time().realtimeSinceStartup - _startedAt : 0; }

void AudioSource::Play() {
    _playing = true;
    // Calling Play during a play restarts the clip, and the mixer notices the restart by this
    // changed time.
    _startedAt = engine().time().realtimeSinceStartup;
    engine().GetService<MediaLog>().Record(
        {MediaEventKind::AudioStarted, gameObject().Path(), _clip ? _clip->name : std::string{}});
}

void AudioSource::Stop() {
    _playing = false;
    engine().GetService<MediaLog>().Record(
        {MediaEventKind::AudioStopped, gameObject().Path(), _clip ? _clip->name : std::string{}});
}

ComponentType AudioSource::Describe() {
    return ComponentTable<AudioSource>("AudioSource", "plays a sound clip into the mixer")
        .Add("clip", &AudioSource::clip, &AudioSource::setClip)
        .Add("loop", &AudioSource::loop)
        .Add("volume", &AudioSource::volume, &AudioSource::setVolume, FieldRange::Between(0, 1));
}

} // namespace Zelvane::Platform
