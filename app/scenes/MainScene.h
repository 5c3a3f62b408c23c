#pragma once
// The main scene as the editor would show it:
//   Scene Controller    Scenecontroller (render buffers halved, screen kept awake)
//   AR Session Origin   TrackedImageManager (the tracking service)
//   AR Content          TrackedImageContent (places content on recognised pages)
//   Canvas, ...         the information panel and its glue (InformationPanel.h)
//   Image Targets, ...  an image target and the maker's routine worker (ImageTargets.h)
//   Sound, ...          the sound player, its buttons and the full-screen film (SoundAndFilm.h)
//   Onboarding Canvas   the first-launch pager and the remote configuration (Onboarding.h)

#include <memory>

#include "Scripts/AR/TrackedImageContent.h"
#include "app/content/ContentPack.h"
#include "platform/ar/TrackingBackend.h"
#include "platform/core/Scene.h"

namespace Zelvane::App {

constexpr int kMainSceneBuildIndex = 1;
// The camera's view alone: the tracking service and the content it places, no UI (`zelvane track --film`).
constexpr int kCameraViewSceneBuildIndex = 3;

void BuildMainScene(Platform::Scene& scene, ContentPack& pack,
                    std::shared_ptr<Platform::AR::TrackingBackend> tracking);
void BuildCameraViewScene(Platform::Scene& scene, ContentPack& pack,
                          std::shared_ptr<Platform::AR::TrackingBackend> tracking);

// The tracking service and the content it places on recognised pages, built inactive:
//   AR Session Origin   TrackedImageManager (the tracking service)
//   AR Content          TrackedImageContent (places content on recognised pages)
struct TrackedContent {
    Platform::SceneObject& origin;
    Platform::SceneObject& content;
    Calendar::AR::TrackedImageContent& recognition;
};
TrackedContent BuildTrackedContent(Platform::Scene& scene, ContentPack& pack,
                                   std::shared_ptr<Platform::AR::TrackingBackend> tracking);

} // namespace Zelvane::App
