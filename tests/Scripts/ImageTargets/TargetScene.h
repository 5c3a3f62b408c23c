#pragma once
// The information panel scene with image targets built the way the authored
// target template is: a root with the handler and the audio source, a video
// surface (a UI rectangle in the middle of the screen, so presses can hit it)
// and a preview surface. The template's build step resets the handler as the
// editor does, so the handler finds its parts itself.

#include <memory>
#include <string>

#include "Scripts/InfoPanel/PanelScene.h"
#include "Scripts/ShaderTexturePrview.h"
#include "Scripts/TargetHandler.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Renderer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/PointerDispatcher.h"

namespace ImageTargetTesting {

using namespace InfoPanelTesting;

inline constexpr Vector2 kSurfaceCentre{540, 960};

inline TemplateRef TargetTemplate(bool withVideoPlayer = true) {
    auto recipe = std::make_shared<Template>();
    recipe->name = "ImageTarget";
    recipe->build = [withVideoPlayer](SceneObject& root) {
        Scene& scene = root.scene();
        TargetHandler& handler = root.AddComponent<TargetHandler>();
        root.AddComponent<AudioSource>();
        SceneObject& surface = scene.CreateObject("VideoSurface", &root);
        surface.AddComponent<UI::RectTransform>().setSizeDelta({400, 400});
        if (withVideoPlayer) surface.AddComponent<VideoPlayer>();
        SceneObject& preview = scene.CreateObject("Preview", &root);
        preview.AddComponent<Renderer>().setSharedMaterial(std::make_shared<Material>("TargetPreview"));
        preview.AddComponent<ShaderTexturePrview>().Reset();
        handler.Reset();
    };
    return recipe;
}

inline VideoClipRef VideoNamed(std::string name) {
    return std::make_shared<VideoClip>(VideoClip{std::move(name), "", 8});
}
inline AudioClipRef AudioNamed(std::string name) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), "", 30});
}

struct TargetScene : PanelScene {
    TargetHandler& MakeTarget(bool withVideoPlayer = true) {
        return *engine.scene().Instantiate(*TargetTemplate(withVideoPlayer)).GetComponent<TargetHandler>();
    }
    SceneObject* PressSurface() {
        return engine.GetService<UI::PointerDispatcher>().PointerDown(kSurfaceCentre);
    }
    float artistPageX() const { return tweener->artistInfoPanel->anchoredPosition().x; }
    float picturePageX() const { return tweener->pictureInfoPanel->anchoredPosition().x; }
};

} // namespace ImageTargetTesting
