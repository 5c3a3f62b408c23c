#include "app/scenes/MainScene.h"

#include "Scripts/AR/TrackedImageContent.h"
#include "platform/ar/TrackedImageManager.h"

namespace Zelvane::App {

void BuildMainScene(Platform::Scene& scene, ContentPack& pack, std::shared_ptr<Platform::AR::TrackingBackend> tracking) {
    // Built inactive and activated at the end, so every authored field is set before Awake.
    Platform::SceneObject& origin = scene.CreateObject("AR Session Origin", nullptr, false);
    auto& manager = origin.AddComponent<Platform::AR::TrackedImageManager>();
    manager.setBackend(std::move(tracking));

    Platform::SceneObject& content = scene.CreateObject("AR Content", nullptr, false);
    auto& controller = content.AddComponent<Calendar::AR::TrackedImageContent>();
    controller.trackedImageManager = &manager;
    controller.contentMap = &pack.contentMap;

    origin.SetActive(true);
    content.SetActive(true);
}

} // namespace Zelvane::App
