/*
 * Ties a calendar picture to the media players that present it. Assigning a picture pushes its
 * clips into the video player and audio source, so those references have to be set first. Start
 * then makes the video player's object react to pointer-down by asking the manager for the picture
 * page.
 */
#include "Scripts/TargetHandler.h"

#include "Scripts/CalendarFields.h"
#include "Scripts/Extensions/SceneObjectExtensions.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Calendar {

void TargetHandler::setTargetPicture(const Data::Picture* value) {
    // Stored before the null check, so null clears the picture while the players keep the clips
    // they already have.
    targetPicture = value;
    if (!value) return;
    if (value->VideoClip) setVideo(value->VideoClip);
    if (value->AudioClip) setAudio(value->AudioClip);
}

Platform::VideoClipRef TargetHandler::Video() const { return videoPlayer ? videoPlayer->clip() : nullptr; }

void TargetHandler::setVideo(Platform::VideoClipRef value) {
    if (videoPlayer) videoPlayer->setClip(std::move(value));
}

Platform::AudioClipRef TargetHandler::Audio() const { return audioSource ? audioSource->clip() : nullptr; }

void TargetHandler::setAudio(Platform::AudioClipRef value) {
    if (audioSource) audioSource->setClip(std::move(value));
}

void TargetHandler::Reset() {
    // Templates are built inactive, so inactive objects count too.
    audioSource = gameObject().GetComponentInChildren<Platform::AudioSource>(true);
    videoPlayer = gameObject().GetComponentInChildren<Platform::VideoPlayer>(true);
    texturePreview = gameObject().GetComponentInChildren<ShaderTexturePrview>(true);
}

void TargetHandler::Start() {
    // The video player's object is the press surface, so without a player no handler is
    // registered.
    if (!videoPlayer) return;
    // The press opens the page of the presenter wired now, not of a later one.
    const Platform::Ref<Platform::SceneObject> surface = &videoPlayer->gameObject();
    Platform::Engine& engine = this->engine();
    // The lambda holds its own copy of the manager reference, so manager must be assigned before
    // Start runs. The copy is tested at each press, and an empty one logs an error against the
    // surface instead of being followed.
    Package::SceneObjectExtensions::On(
        surface, Platform::UI::PointerEventType::PointerDown, [boundManager = manager, surface, &engine] {
            if (boundManager) {
                boundManager->ShowPicturePanel();
                return;
            }
            engine.log().Error("TargetHandler.manager is not set: the press opens no picture page",
                               surface.get());
        });
}

Platform::ComponentType TargetHandler::Describe() {
    // The picture comes after the players it hands its clips to.
    return Platform::ComponentTable<TargetHandler>("TargetHandler",
                                                   "an image target: a picture, its clips and its surface")
        .Add("manager", &TargetHandler::manager)
        .Add("audioSource", &TargetHandler::audioSource)
        .Add("videoPlayer", &TargetHandler::videoPlayer)
        .Add("texturePreview", &TargetHandler::texturePreview)
        .Add("targetPicture", &TargetHandler::TargetPicture, &TargetHandler::setTargetPicture)
        .Add("targetNumber", &TargetHandler::targetNumber, &TargetHandler::setTargetNumber);
}

} // namespace Zelvane::Calendar
