#pragma once
// The image targets of the main scene, as the editor shows them:
//
//   Image Targets            ImageTargetGenerator (makes a target from the first picture)
//   Image Target             TargetHandler, AudioSource; made by the generator
//     Video Surface          VideoPlayer on a screen rectangle: a tap opens the picture page
//   Diagnostics              RoutineWorker, for the maker's routines

#include <vector>

#include "Scripts/Remastering/ContentManager.h"
#include "app/content/ContentPack.h"
#include "platform/core/Scene.h"

namespace Zelvane::App {

void BuildImageTargets(Platform::Scene& scene, const ContentPack& pack, Calendar::ContentManager& presenter,
                       std::vector<Platform::SceneObject*>& roots);

} // namespace Zelvane::App
