/*
 * Picks the renderer at authoring time and assigns the texture once, at start. Start does not
 * search for the renderer, so it must have been wired or picked by Reset before then.
 */
#include "Scripts/ShaderTexturePrview.h"

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Material.h"

namespace Zelvane::Calendar {

int ShaderTexturePrview::MainTex() {
    // The name is looked up on the first call only; later calls reuse the identifier.
    static const int id = Platform::Material::PropertyId("_MainTex");
    return id;
}

void ShaderTexturePrview::Reset() { _meshRenderer = gameObject().GetComponent<Platform::Renderer>(); }

void ShaderTexturePrview::OnValidate() { Reset(); }

void ShaderTexturePrview::Start() {
    if (!_meshRenderer)
        throw Platform::InvalidOperationException("ShaderTexturePrview._meshRenderer is not set");
    const Platform::MaterialRef& own = _meshRenderer->material();
    if (!own) throw Platform::InvalidOperationException("ShaderTexturePrview._meshRenderer has no material");
    own->SetTexture(MainTex(), texture);
}

} // namespace Zelvane::Calendar
