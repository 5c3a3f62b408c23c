#pragma once
// One image target: a scene object bound to a calendar picture, with a video
// player, an audio source and a preview surface. A press on the video surface
// opens the picture page of the information panel.

#include <cstdint>
#include <utility>

#include "Scripts/ITargetHandler.h"
#include "Scripts/Remastering/ContentManager.h"
#include "Scripts/ShaderTexturePrview.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"

namespace Zelvane::Calendar {

class TargetHandler : public Platform::Component, public ITargetHandler {
public:
    static Platform::ComponentType Describe();
    bool _showInfo = true;                             // authored, not read
    Platform::Ref<ContentManager> manager;             // set by ImageTargetGenerator
    const Data::Picture* targetPicture = nullptr;      // set through setTargetPicture
    Platform::Ref<Platform::AudioSource> audioSource;  // authored
    Platform::Ref<Platform::VideoPlayer> videoPlayer;  // authored; its object is the tappable surface
    Platform::Ref<ShaderTexturePrview> texturePreview; // authored

    const Data::Picture* TargetPicture() const override { return targetPicture; }
    // Hands over the picture's clips that are present; an absent clip leaves the
    // player's or the source's own clip in place.
    void setTargetPicture(const Data::Picture* value) override;
    // Kept for whoever sets up the target; the preview itself shows the
    // surface's authored texture.
    Platform::TextureRef TargetTexture() const override { return _targetTexture; }
    void setTargetTexture(Platform::TextureRef value) override { _targetTexture = std::move(value); }
    // No clip without a player or source; a clip given to a missing one is dropped.
    Platform::VideoClipRef Video() const override;
    void setVideo(Platform::VideoClipRef value) override;
    Platform::AudioClipRef Audio() const override;
    void setAudio(Platform::AudioClipRef value) override;
    void setTargetNumber(std::int32_t value) override { _targetNumber = value; }
    std::int32_t targetNumber() const { return _targetNumber; }

    // Authoring moment: the scene builder calls it where the editor resets the
    // component. Picks the first player, source and preview on this object or below.
    void Reset();

protected:
    void Start() override;

private:
    Platform::TextureRef _targetTexture;
    std::int32_t _targetNumber = 0;
};

} // namespace Zelvane::Calendar
