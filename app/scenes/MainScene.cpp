/*
 * Connects the tracking service, the recognition component and four groups of objects into the
 * main scene. The information panel is built first because its presenter, fader and root list are
 * inputs to the later builders. Sound and onboarding append their own roots to that list, and the
 * loop at the end activates them all.
 */
#include "app/scenes/MainScene.h"

#include "Scripts/AR/TrackedImageContent.h"
#include "Scripts/Scenecontroller.h"
#include "app/scenes/ImageTargets.h"
#include "app/scenes/InformationPanel.h"
#include "app/scenes/Onboarding.h"
#include "app/scenes/SoundAndFilm.h"
#include "platform/ar/TrackedImageManager.h"

namespace Zelvane::App {

void BuildMainScene(Platform::Scene& scene, ContentPack& pack,
                    std::shared_ptr<Platform::AR::TrackingBackend> tracking) {
    // Built inactive and activated at the end, so every authored field is set before Awake.
    Platform::SceneObject& controller = scene.CreateObject("Scene Controller", nullptr, false);
    controller.AddComponent<Calendar::Scenecontroller>();
    Platform::SceneObject& origin = scene.CreateObject("AR Session Origin", nullptr, false);
    auto& manager = origin.AddComponent<Platform::AR::TrackedImageManager>();
    manager.setBackend(std::move(tracking));

    Platform::SceneObject& content = scene.CreateObject("AR Content", nullptr, false);
    auto& recognition = content.AddComponent<Calendar::AR::TrackedImageContent>();
    recognition.trackedImageManager = &manager;
    // Only the address is kept, so the pack must outlive this component.
    recognition.contentMap = &pack.contentMap;

    InformationPanel panel = BuildInformationPanel(scene, pack, recognition);
    BuildImageTargets(scene, pack, *panel.presenter, panel.roots);
    BuildSoundAndFilm(scene, pack, panel.roots);
    BuildOnboarding(scene, pack, panel.fader, panel.roots);

    // Tracking and recognition are switched on before the roots that display the content.
    controller.SetActive(true);
    origin.SetActive(true);
    content.SetActive(true);
    for (Platform::SceneObject* root : panel.roots) root->SetActive(true);
}

} // namespace Zelvane::App
