/*
 * Adds the picture target and the diagnostics object to the main scene. A template describes how
 * to build one target; the generator receives it with the presenter and the pack's pictures, and
 * makes its target at once. The generator and diagnostics objects start inactive and go into roots
 * for the caller to activate. The pack and presenter are kept by address, so they must outlive the
 * generator's use of them.
 */
#include "app/scenes/ImageTargets.h"

#include "Scripts/ImageTargetGenerator.h"
#include "Scripts/TargetHandler.h"
#include "app/scenes/UiBuilder.h"
#include "package/Routines/RoutineWorker.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::App {

using Platform::SceneObject;

void BuildImageTargets(Platform::Scene& scene, const ContentPack& pack, Calendar::ContentManager& presenter,
                       std::vector<SceneObject*>& roots) {
    auto recipe = std::make_shared<Platform::Template>();
    recipe->name = "Image Target";
    recipe->build = [](SceneObject& root) {
        SceneObject& surface = root.scene().CreateObject("Video Surface", &root);
        auto& area = surface.AddComponent<Platform::UI::RectTransform>();
        area.setSizeDelta({360, 240});
        area.setAnchoredPosition({0, 300});
        surface.AddComponent<Platform::VideoPlayer>();
        root.AddComponent<Platform::AudioSource>();
        // Reset comes last, when the video player and audio source already exist.
        root.AddComponent<Calendar::TargetHandler>().Reset();
    };

    SceneObject& generatorObject = scene.CreateObject("Image Targets", nullptr, false);
    auto& generator = generatorObject.AddComponent<Calendar::ImageTargetGenerator>();
    generator.contentManager = &presenter;
    generator.targetTemplate = recipe;
    // Binding by reference matters: the stored addresses must point into pack.pictures, not at a
    // loop copy.
    for (const auto& picture : pack.pictures) generator.pictures.push_back(&picture);
    // As the authoring tool would: the targets are made while the scene is put together,
    // and placed first in the hierarchy, under the panel, which takes the taps where it covers them.
    if (Calendar::TargetHandler* target = generator.Generate()) target->gameObject().SetAsFirstSibling();

    SceneObject& diagnostics = scene.CreateObject("Diagnostics", nullptr, false);
    diagnostics.AddComponent<Routines::RoutineWorker>();
    roots.push_back(&generatorObject);
    roots.push_back(&diagnostics);
}

} // namespace Zelvane::App
