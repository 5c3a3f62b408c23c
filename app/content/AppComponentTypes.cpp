/*
 * Builds the table of component types the app's scenes can use, from the platform's own components
 * to the calendar's scripts. Each class describes itself through a static Describe; this code
 * gathers the descriptions, adds a composite type that puts several components on one object, and
 * attaches one extra operation. The result is built on the first request and then shared unchanged
 * by every caller. A class whose description is not added here is not in the table.
 */
#include "app/content/AppComponentTypes.h"

#include "Materials/OcclusionMaskShader/DissolveHandler.h"
#include "Scripts/AR/TrackedImageContent.h"
#include "Scripts/AR/UIController.h"
#include "Scripts/AsyncSceneLoader.h"
#include "Scripts/AudioManager.h"
#include "Scripts/BlendshapeAnimator.h"
#include "Scripts/CachedVideo.h"
#include "Scripts/CustomSlider.h"
#include "Scripts/DeviceOrientationTrigger.h"
#include "Scripts/Experimental/RemoteConfig.h"
#include "Scripts/ImageTargetGenerator.h"
#include "Scripts/LanguageManager.h"
#include "Scripts/LinkHandler.h"
#include "Scripts/MenuManager.h"
#include "Scripts/Pagemanager.h"
#include "Scripts/Paralax.h"
#include "Scripts/ProgressBar/RadialProgress.h"
#include "Scripts/Remastering/ContentManager.h"
#include "Scripts/Scenecontroller.h"
#include "Scripts/SliderWatcher.h"
#include "Scripts/SocialButton.h"
#include "Scripts/TargetHandler.h"
#include "Scripts/TextController.h"
#include "Scripts/TweenFill.h"
#include "Scripts/UITweener.h"
#include "Scripts/VideoCaching.h"
#include "app/content/DiagnosticRoutine.h"
#include "app/content/FirstLaunchOnly.h"
#include "app/content/PlayFragmentsWhenPlaced.h"
#include "package/Routines/RoutineWorker.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Material.h"
#include "platform/media/Renderer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/RoundedImage.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

namespace Zelvane::Platform {
// Tells the component tables how to word a material field and how to name its value. The
// specialisation has to stand before the first use of a MaterialRef field below, since C++ does
// not allow specialising a template after it has been instantiated for that type. Name
// dereferences the reference, so it must not be given an empty one.
template <> struct AssetLabel<MaterialRef> {
    static constexpr const char* kLabel = "material (shared by every surface that names it)";
    static std::string Name(const MaterialRef& material) { return material->name(); }
};
} // namespace Zelvane::Platform

namespace Zelvane::App {

namespace {

// A fragment surface of a template: a video player, a renderer (a 1 × 1 quad in the
// object's x–y plane) with a shared material, and the dissolve that fades it in.
Platform::ComponentType VideoSurface() {
    // The table is typed on DissolveHandler, so that component stands for the whole surface: the
    // setters receive it and reach its neighbours through their common object.
    Platform::ComponentTable<DissolveHandler> table(
        "VideoSurface", "a fragment surface: VideoPlayer, Renderer with a shared material, DissolveHandler");
    // One entry in a scene adds three components. The handler is returned because it is the type
    // the table works on; the renderer must be added here as well, since the material setter below
    // uses it without checking that it exists.
    table.AddedBy([](Platform::SceneObject& object) -> DissolveHandler& {
        object.AddComponent<Platform::VideoPlayer>();
        object.AddComponent<Platform::Renderer>();
        return object.AddComponent<DissolveHandler>();
    });
    table
        .Apply<Platform::MaterialRef>(
            "material", "Dissolve",
            [](DissolveHandler& surface, Platform::MaterialRef material) {
                // The material belongs to the renderer, not to the handler, hence the detour
                // through the object. It is set as a shared material, so a change to it shows on
                // every surface that uses the same one.
                surface.gameObject().GetComponent<Platform::Renderer>()->setSharedMaterial(
                    std::move(material));
            })
        .ReadWhenAbsent();
    // The table becomes a plain ComponentType, to which the handler's own fields are appended. A
    // VideoSurface therefore accepts `material` as well as everything a lone DissolveHandler
    // takes, and a field added to DissolveHandler::Describe turns up here without further work.
    Platform::ComponentType type = table;
    for (Platform::FieldInfo& field : DissolveHandler::Describe().fields)
        type.fields.push_back(std::move(field));
    return type;
}

Platform::ComponentTypes Make() {
    Platform::ComponentTypes types;
    types.Add(Platform::ComponentTypes::GameObjectType());
    // A new component becomes available by adding its Describe() to this list. The elements must
    // all be of type ComponentType, because the list's type is deduced from them. The loop
    // variable is deliberately a copy: elements of a braced list are const and could not be moved
    // from, while the copy can be handed on to Add.
    for (Platform::ComponentType type : {Platform::UI::RectTransform::Describe(),
                                         Platform::UI::Image::Describe(),
                                         Platform::UI::RoundedImage::Describe(),
                                         Platform::UI::RichTextLabel::Describe(),
                                         Platform::UI::TextLabel::Describe(),
                                         Platform::UI::Button::Describe(),
                                         Platform::UI::Toggle::Describe(),
                                         Platform::UI::GroupFader::Describe(),
                                         Platform::UI::RectMask::Describe(),
                                         Platform::VideoPlayer::Describe(),
                                         Platform::AudioSource::Describe(),
                                         Platform::AR::TrackedImageManager::Describe(),
                                         Calendar::Scenecontroller::Describe(),
                                         Calendar::AsyncSceneLoader::Describe(),
                                         Calendar::RadialProgress::Describe(),
                                         Calendar::TweenFill::Describe(),
                                         Calendar::AR::TrackedImageContent::Describe(),
                                         Calendar::AR::UIController::Describe(),
                                         Calendar::UITweener::Describe(),
                                         Calendar::ContentManager::Describe(),
                                         Calendar::DeviceOrientationTrigger::Describe(),
                                         Calendar::SocialButton::Describe(),
                                         LinkHandler::Describe(),
                                         Calendar::ImageTargetGenerator::Describe(),
                                         Calendar::TargetHandler::Describe(),
                                         Routines::RoutineWorker::Describe(),
                                         AudioManager::Describe(),
                                         VideoCaching::Describe(),
                                         Experimental::RemoteConfig::Describe(),
                                         Calendar::CustomSlider::Describe(),
                                         Calendar::Pagemanager::Describe(),
                                         Calendar::Paralax::Describe(),
                                         Calendar::SliderWatcher::Describe(),
                                         Calendar::LanguageManager::Describe(),
                                         Calendar::MenuManager::Describe(),
                                         Calendar::TextController::Describe(),
                                         Calendar::CachedVideo::Describe(),
                                         BlendshapeAnimator::Describe(),
                                         DissolveHandler::Describe(),
                                         PlayFragmentsWhenPlaced::Describe(),
                                         FirstLaunchOnly::Describe(),
                                         VideoSurface()})
        types.Add(std::move(type));
    // The operation is tied to its type by name, so it comes after the loop that registers the
    // types. The compiler does not check this text: if the type is renamed, it has to be changed
    // here too.
    types.AddOperation("RoutineWorker", DiagnosticRoutine::AddFailingRoutine());
    return types;
}

} // namespace

// The local static is built on the first call, once even if several threads ask at the same time,
// and the reference stays valid until the program ends. Should Make throw, nothing is kept and the
// next call tries again.
const Platform::ComponentTypes& AppComponentTypes() {
    static const Platform::ComponentTypes types = Make();
    return types;
}

} // namespace Zelvane::App
