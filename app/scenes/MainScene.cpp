/*
 * Assembles the main scene, or only its camera view, from parts made by separate builders. Both
 * scenes share BuildTrackedContent, which links the image tracker to the content it places and
 * leaves both objects inactive. The main scene then passes the recognition component to the panel,
 * and the panel's presenter and fader on to later builders, so the build order follows these
 * dependencies. Activation comes last, once the references between parts are set.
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

TrackedContent BuildTrackedContent(Platform::Scene& scene, ContentPack& pack,
                                   std::shared_ptr<Platform::AR::TrackingBackend> tracking) {
    Platform::SceneObject& origin = scene.CreateObject("AR Session Origin", nullptr, false);
    auto& manager = origin.AddComponent<Platform::AR::TrackedImageManager>();
    manager.setBackend(std::move(tracking));

    Platform::SceneObject& content = scene.CreateObject("AR Content", nullptr, false);
    auto& recognition = content.AddComponent<Calendar::AR::TrackedImageContent>();
    recognition.trackedImageManager = &manager;
    // The component keeps a pointer into the pack, so the pack must outlive the scene.
    recognition.contentMap = &pack.contentMap;
    return {origin, content, recognition};
}

void BuildMainScene(Platform::Scene& scene, ContentPack& pack,
                    std::shared_ptr<Platform::AR::TrackingBackend> tracking) {
    // Built inactive and activated at the end, so every authored field is set before Awake.
    Platform::SceneObject& controller = scene.CreateObject("Scene Controller", nullptr, false);
    controller.AddComponent<Calendar::Scenecontroller>();
    const TrackedContent tracked = BuildTrackedContent(scene, pack, std::move(tracking));

    InformationPanel panel = BuildInformationPanel(scene, pack, tracked.recognition);
    BuildImageTargets(scene, pack, *panel.presenter, panel.roots);
    BuildSoundAndFilm(scene, pack, panel.roots);
    BuildOnboarding(scene, pack, panel.fader, panel.roots);

    // The tracker is activated before the content that points to it, and the collected roots
    // follow in the order they hold in the list.
    controller.SetActive(true);
    tracked.origin.SetActive(true);
    tracked.content.SetActive(true);
    for (Platform::SceneObject* root : panel.roots) root->SetActive(true);
}

void BuildCameraViewScene(Platform::Scene& scene, ContentPack& pack,
                          std::shared_ptr<Platform::AR::TrackingBackend> tracking) {
    const TrackedContent tracked = BuildTrackedContent(scene, pack, std::move(tracking));
    tracked.origin.SetActive(true);
    tracked.content.SetActive(true);
}

} // namespace Zelvane::App
