#include "app/scenes/SoundAndFilm.h"

#include "Scripts/AudioManager.h"
#include "Scripts/VideoCaching.h"
#include "app/scenes/UiBuilder.h"
#include "platform/media/AudioSource.h"

namespace Zelvane::App {

using Platform::SceneObject;

void BuildSoundAndFilm(Platform::Scene& scene, const ContentPack& pack, std::vector<SceneObject*>& roots) {
    UiBuilder ui(scene);

    SceneObject& sound = scene.CreateObject("Sound", nullptr, false);
    auto& source = sound.AddComponent<Platform::AudioSource>();
    auto& player = sound.AddComponent<AudioManager>();
    player.audio_src = &source;
    player.Tracks = pack.audioTracks;
    const Platform::Ref<AudioManager> playerRef(player);

    auto& controls = ui.Rect(nullptr, "Controls Canvas", Stretch(), false);
    SceneObject* c = &controls.gameObject();
    for (int i = 0; i < static_cast<int>(pack.audioTracks.size()); ++i)
        ui.Button(c, "Sound Track " + std::to_string(i + 1),
                  {{1, 1}, {1, 1}, {1, 1}, {-20, -40.0f - 110 * i}, {100, 100}})
            .onClick.AddAuthoredCallback([playerRef, i] {
                if (playerRef) playerRef->StartTrack_audio(i + 1); // tracks are numbered from 1
            });
    ui.Button(c, "Sound Stop",
              {{1, 1},
               {1, 1},
               {1, 1},
               {-20, -40.0f - 110 * static_cast<float>(pack.audioTracks.size())},
               {100, 100}})
        .onClick.AddAuthoredCallback([playerRef] {
            if (playerRef) playerRef->StopTrack_audio();
        });

    SceneObject& film = scene.CreateObject("Full-Screen Film", nullptr, false);
    film.AddComponent<VideoCaching>();
    ui.Button(c, "Watch Film", {{0, 1}, {0, 1}, {0, 1}, {20, -40}, {200, 100}})
        .onClick.AddAuthoredCallback([filmRef = Platform::Ref(film)] {
            if (filmRef) filmRef->SetActive(true);
        });

    roots.push_back(&sound);
    roots.push_back(c);
}

} // namespace Zelvane::App
