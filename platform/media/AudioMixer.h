#pragma once
// Sums the playing audio sources of the scene, each at its volume, into one
// stream in AudioFormat (an engine service). It is pulled: each MixUntilNow
// call makes the samples from where the previous one ended up to the engine's
// real time, so its output can go to a file frame by frame or to a sound
// card's callback. A volume change is ramped over the block, so fades are
// smooth at any frame rate. Nothing is decoded until the first mix.

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/media/AudioSamples.h"
#include "platform/media/AudioSource.h"

namespace Zelvane::Platform {

class AudioMixer : public Service {
public:
    explicit AudioMixer(Engine& engine);

    // Interleaved samples, valid until the next call.
    std::span<const float> MixUntilNow();

private:
    struct Voice {
        Ref<const AudioSource> source;
        float volume = 0;     // the volume the previous block ended with
        double startedAt = 0; // the play that block belonged to
    };

    const AudioSamples* Clip(const AudioSource& source);
    Voice& VoiceOf(const AudioSource& source);

    Engine& _engine;
    long long _mixedFrames = 0; // frames made since start-up, counting from real time 0
    std::vector<float> _block;
    std::vector<Voice> _voices;
    // Kept between mixes, so a live window's mix allocates nothing.
    std::vector<SceneObject*> _roots;
    std::vector<AudioSource*> _sources;
    std::map<std::string, std::unique_ptr<AudioSamples>> _clips;
    std::set<std::string> _reported;
};

} // namespace Zelvane::Platform
