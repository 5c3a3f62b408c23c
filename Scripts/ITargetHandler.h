#pragma once
// What an image target offers to the code that sets it up: the picture it stands
// for, its preview texture, the clips it plays and its number among the targets.

#include <cstdint>

#include "Scripts/Experimental/Picture.h"
#include "platform/core/Assets.h"

namespace Zelvane::Calendar {

class ITargetHandler {
public:
    virtual ~ITargetHandler() = default;

    virtual const Data::Picture* TargetPicture() const = 0;
    virtual void setTargetPicture(const Data::Picture* value) = 0;
    virtual Platform::TextureRef TargetTexture() const = 0;
    virtual void setTargetTexture(Platform::TextureRef value) = 0;
    virtual Platform::VideoClipRef Video() const = 0;
    virtual void setVideo(Platform::VideoClipRef value) = 0;
    virtual Platform::AudioClipRef Audio() const = 0;
    virtual void setAudio(Platform::AudioClipRef value) = 0;
    virtual void setTargetNumber(std::int32_t value) = 0;
};

} // namespace Zelvane::Calendar
