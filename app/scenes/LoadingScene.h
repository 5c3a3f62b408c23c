#pragma once
// The loading scene, as the editor shows it:
//
//   Scene Controller         Scenecontroller (render buffers, screen sleep)
//   Canvas
//     Loading Screen
//       Progress             RadialProgress: Background, Circle, Ring, Percent, Loading Text
//       Logo                 TweenFill: Logo Top, Logo Bottom; when filled it ends the loading screen
//   Loader                   AsyncSceneLoader -> the main scene

#include "platform/core/Scene.h"

namespace Zelvane::App {

constexpr int kLoadingSceneBuildIndex = 0;

void BuildLoadingScene(Platform::Scene& scene);

} // namespace Zelvane::App
