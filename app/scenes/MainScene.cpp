#include "app/scenes/MainScene.h"

#include "Scripts/AR/TrackedImageContent.h"
#include "app/scenes/InformationPanel.h"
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

    const InformationPanel panel = BuildInformationPanel(scene, pack, controller);

    origin.SetActive(true);
    content.SetActive(true);
    for (Platform::SceneObject* root : panel.roots) root->SetActive(true);
}

} // namespace Zelvane::App
