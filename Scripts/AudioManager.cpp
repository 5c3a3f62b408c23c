/*
 * Starting a track sets the clip on the one audio source, plays it and launches a task that raises
 * the volume. Both operations reach the source through Source, which throws when there is none, so
 * they need Start to have found it.
 */
#include "Scripts/AudioManager.h"

#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/tasks/TaskRunner.h"

using namespace Zelvane::Platform;

void AudioManager::Start() { audio_src = gameObject().GetComponent<AudioSource>(); }

AudioSource& AudioManager::Source() const {
    if (!audio_src)
        throw InvalidOperationException("AudioManager on '" + gameObject().Path() + "' has no audio source");
    return *audio_src;
}

void AudioManager::StartTrack_audio(int i) {
    engine().log().Info("AudioPlay", this);
    // Checked before the source is touched, so a bad number leaves the current track playing.
    // Testing i < 1 first keeps negative numbers out of the unsigned cast; with three tracks, 0
    // fails the first test and 4 the second.
    if (i < 1 || static_cast<std::size_t>(i) > Tracks.size())
        throw IndexOutOfRangeException("Track " + std::to_string(i) + " does not exist: there are " +
                                       std::to_string(Tracks.size()) + " tracks");
    AudioSource& source = Source();
    source.setClip(Tracks[static_cast<std::size_t>(i - 1)]);
    source.Play();
    const float length = source.clip() ? source.clip()->length : 0.0f;
    engine().log().Info("audio length = " + ShortestText(length), this);
    StartTask(*this, Vol_Control());
}

void AudioManager::StopTrack_audio() { Source().Stop(); }

ResumableTask AudioManager::Vol_Control() {
    // A copy, so the fade stays with the source it began on if audio_src changes. It is tested
    // again after each wait, as the source may be gone by then.
    const Ref<AudioSource> source = audio_src;
    if (!source) co_return;
    source->setVolume(0);
    while (source && source->volume() < 1) {
        source->setVolume(source->volume() + 0.05f);
        co_yield WaitForSeconds{0.1f};
    }
}

Zelvane::Platform::ComponentType AudioManager::Describe() {
    return ComponentTable<AudioManager>("AudioManager", "plays one of its tracks on its audio source")
        .Add("audio_src", &AudioManager::audio_src)
        .Add("Tracks", &AudioManager::Tracks)
        .Operation<int>("StartTrack_audio", "TRACK", &AudioManager::StartTrack_audio)
        .Operation("StopTrack_audio", &AudioManager::StopTrack_audio);
}
