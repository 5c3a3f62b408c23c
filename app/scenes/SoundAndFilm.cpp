/*
 * Creates an audio player and a full-screen film object, together with the canvas of buttons that
 * drive them. Each button's callback holds a Ref to its target and tests it before use, so a press
 * after the target is gone does nothing. The player and the canvas go into the root list for the
 * caller to activate, while the film waits for its own button.
 */
#include "app/scenes/SoundAndFilm.h"

#include "Scripts/AudioManager.h"
#include "Scripts/VideoCaching.h"
#include "app/scenes/UiBuilder.h"
#include "platform/media/AudioSource.h"

namespace Zelvane::App {

using Platform::SceneObject;

namespace {

constexpr Platform::Color kButtonColour{0.1f, 0.1f, 0.14f, 0.6f};

// A caption in the middle of a button, in white.
Platform::UI::Button& Captioned(UiBuilder& ui, Platform::UI::Button& button, const std::string& caption) {
    auto& label = ui.Label(&button.gameObject(), "Caption", Stretch(), 40);
    label.setColor({1, 1, 1, 1});
    label.alignment = {Platform::UI::HorizontalAlignment::Center, Platform::UI::VerticalAlignment::Middle};
    label.setText(caption);
    // Returning the same button lets callers chain the click handler onto the call.
    return button;
}

} // namespace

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
    // The buttons form a column down from the top right corner. Each is 100 high and the step is
    // 110, so the first sits at -40, the second at -150, with 10 between them.
    for (int i = 0; i < static_cast<int>(pack.audioTracks.size()); ++i)
        Captioned(ui,
                  ui.Button(c, "Sound Track " + std::to_string(i + 1),
                            {{1, 1}, {1, 1}, {1, 1}, {-20, -40.0f - 110 * i}, {100, 100}}, kButtonColour),
                  "♪" + std::to_string(i + 1))
            .onClick.AddAuthoredCallback([playerRef, i] {
                if (playerRef) playerRef->StartTrack_audio(i + 1); // tracks are numbered from 1
            });
    // Takes the next free slot in the column: -370 with three tracks, or -40 when there are none.
    Captioned(ui,
              ui.Button(c, "Sound Stop",
                        {{1, 1},
                         {1, 1},
                         {1, 1},
                         {-20, -40.0f - 110 * static_cast<float>(pack.audioTracks.size())},
                         {100, 100}},
                        kButtonColour),
              "■")
        .onClick.AddAuthoredCallback([playerRef] {
            if (playerRef) playerRef->StopTrack_audio();
        });

    // Kept out of the root list on purpose of order: it must stay inactive until Watch Film
    // switches it on, since activation is what starts it.
    SceneObject& film = scene.CreateObject("Full-Screen Film", nullptr, false);
    film.AddComponent<VideoCaching>();
    Captioned(ui, ui.Button(c, "Watch Film", {{0, 1}, {0, 1}, {0, 1}, {20, -40}, {200, 100}}, kButtonColour),
              "Фильм")
        .onClick.AddAuthoredCallback([filmRef = Platform::Ref(film)] {
            if (filmRef) filmRef->SetActive(true);
        });

    roots.push_back(&sound);
    roots.push_back(c);
}

} // namespace Zelvane::App
