/*
 * The first material() call swaps the shared material for a renamed clone in the same slot; later
 * calls return that clone until setSharedMaterial() replaces it.
 */
#include "platform/media/Renderer.h"

namespace Zelvane::Platform {

void Renderer::setSharedMaterial(MaterialRef material) {
    _sharedMaterial = std::move(material);
    _ownMaterial = false;
}

const MaterialRef& Renderer::material() {
    if (_sharedMaterial && !_ownMaterial) {
        _sharedMaterial = _sharedMaterial->Clone(_sharedMaterial->name() + " (" + name() + ")");
        _ownMaterial = true;
    }
    return _sharedMaterial;
}

} // namespace Zelvane::Platform
