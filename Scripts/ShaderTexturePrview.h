#pragma once
// A preview surface: puts its authored texture on its renderer's own material,
// so surfaces that share one material still each show their own texture.

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/Renderer.h"

namespace Zelvane::Calendar {

class ShaderTexturePrview : public Platform::Component {
public:
    Platform::Ref<Platform::Renderer> _meshRenderer; // authored
    Platform::TextureRef texture;                    // authored

    // The identifier of the material's "_MainTex" property.
    static int MainTex();

    // Authoring moments: the scene builder calls them where the editor resets the
    // component or its settings are edited. Both pick the renderer on this object.
    void Reset();
    void OnValidate();

protected:
    void Start() override;
};

} // namespace Zelvane::Calendar
