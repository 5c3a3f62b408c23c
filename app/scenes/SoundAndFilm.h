#pragma once
// The sound player and the full-screen film of the main scene, as the editor shows them:
//
//   Sound                      AudioSource, AudioManager (the pack's audio tracks)
//   Controls Canvas
//     Sound Track 1..n         StartTrack_audio(i)
//     Sound Stop               StopTrack_audio()
//     Watch Film               switches the Full-Screen Film object on
//   Full-Screen Film (inactive)  VideoCaching: fetched once, then handed to the phone's player

#include <vector>

#include "app/content/ContentPack.h"
#include "platform/core/Scene.h"

namespace Zelvane::App {

void BuildSoundAndFilm(Platform::Scene& scene, const ContentPack& pack,
                       std::vector<Platform::SceneObject*>& roots);

} // namespace Zelvane::App
