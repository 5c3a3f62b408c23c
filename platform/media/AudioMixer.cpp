/*
 * Mixes the stretch between the last mixed frame and the engine's real time now. Each call gathers
 * the scene's sources, fetches their clips from a cache filled on first use, and adds the playing
 * ones into one block. The place in a clip is worked out anew from the source's own clock, so a
 * voice carries only the last volume and the start time of its play from block to block.
 */
#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

namespace {

// Applied to absolute times rather than block lengths, so rounding errors do not add up from mix
// to mix.
long long FramesAt(double seconds) { return std::llround(seconds * AudioFormat::kSampleRate); }

} // namespace

AudioMixer::AudioMixer(Engine& engine)
    : _engine(engine), _mixedFrames(FramesAt(engine.time().realtimeSinceStartup)) {}

const AudioSamples* AudioMixer::Clip(const AudioSource& source) {
    if (!source.clip() || source.clip()->path.empty()) return nullptr;
    const std::string& path = source.clip()->path;
    if (const auto found = _clips.find(path); found != _clips.end()) return found->second.get();
    // A path that failed once stays silent for the mixer's lifetime, which also keeps its error
    // from being logged on every mix.
    if (_reported.contains(path)) return nullptr;
    try {
        return _clips.emplace(path, std::make_unique<AudioSamples>(DecodeAudioFile(path)))
            .first->second.get();
    } catch (const MediaException& error) {
        _reported.insert(path);
        _engine.log().Error(error.what(), &source);
    } catch (const std::exception& error) {
        // Whatever else failed (memory, say) would fail again: reported once, never tried again.
        _reported.insert(path);
        _engine.log().Error(path + ": cannot be decoded: " + error.what(), &source);
    }
    return nullptr;
}

AudioMixer::Voice& AudioMixer::VoiceOf(const AudioSource& source) {
    std::erase_if(_voices, [](const Voice& voice) { return !voice.source; });
    for (Voice& voice : _voices)
        if (voice.source.get() == &source) return voice;
    // A new voice begins at the source's present volume, so its first block has no ramp. The
    // returned reference holds only until the next call, which may erase or move voices.
    return _voices.emplace_back(Voice{Ref<const AudioSource>(source), source.volume(), source.startedAt()});
}

std::span<const float> AudioMixer::MixUntilNow() {
    const long long until = FramesAt(_engine.time().realtimeSinceStartup);
    const long long count = std::max(until - _mixedFrames, 0LL);
    _block.assign(static_cast<std::size_t>(count) * AudioFormat::kChannels, 0.0f);

    _sources.clear();
    _engine.scene().RootObjects(_roots);
    for (SceneObject* root : _roots) root->GetComponentsInChildren(_sources);
    for (const AudioSource* source : _sources) {
        if (!source->isActiveAndEnabled() || !source->isPlaying()) continue;
        const AudioSamples* clip = Clip(*source);
        // An empty clip must be skipped here: its length of 0 would be the divisor when looping.
        if (!clip || clip->frames() == 0) continue;
        Voice& voice = VoiceOf(*source);
        // A new play ramps from where it starts, not from the end of the one before:
        // a fade-in that begins at 0 would otherwise open with the old track's volume.
        if (voice.startedAt != source->startedAt()) {
            voice.startedAt = source->startedAt();
            voice.volume = source->volume();
        }
        const auto length = static_cast<long long>(clip->frames());
        // The frame, counted like _mixedFrames, at which the source's clip began.
        const long long begin = until - FramesAt(source->time());
        for (long long f = 0; f < count; ++f) {
            // If until is 96000, the source is at 0.5 s and the block has 800 frames, begin is
            // 72000 and the first frame reads clip frame 23200. A negative result means the play
            // began inside this block.
            long long at = _mixedFrames + f - begin;
            if (at < 0) continue;
            if (source->loop) at %= length;
            if (at >= length) break;
            // Counting from f + 1 makes the last frame land on the full new volume, where the next
            // block's ramp starts.
            const float ramp = static_cast<float>(f + 1) / static_cast<float>(count);
            const float volume = voice.volume + (source->volume() - voice.volume) * ramp;
            for (int c = 0; c < AudioFormat::kChannels; ++c)
                _block[static_cast<std::size_t>(f * AudioFormat::kChannels + c)] +=
                    volume * clip->interleaved[static_cast<std::size_t>(at * AudioFormat::kChannels + c)];
        }
        voice.volume = source->volume();
    }
    // Clamped only after all sources are summed, since two at 0.8 and 0.7 reach 1.5.
    for (float& sample : _block) sample = std::clamp(sample, -1.0f, 1.0f);
    _mixedFrames += count;
    return _block;
}

} // namespace Zelvane::Platform
