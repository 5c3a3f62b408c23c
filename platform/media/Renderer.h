#pragma once
// A renderer draws its object's surface with a material. The shared material is
// the authored one, possibly used by many renderers; material() is this
// renderer's own copy, made from the shared one on first use and kept, so
// changing it leaves every other surface alone.

#include <string>

#include "platform/core/Component.h"
#include "platform/media/Material.h"

namespace Zelvane::Platform {

class Renderer : public Component {
public:
    const MaterialRef& sharedMaterial() const { return _sharedMaterial; }
    // Drops an own copy made from an earlier shared material.
    void setSharedMaterial(MaterialRef material);

    // Null when the renderer has no material at all.
    const MaterialRef& material();
    bool HasOwnMaterial() const { return _ownMaterial; }

private:
    MaterialRef _sharedMaterial;
    bool _ownMaterial = false;
};

} // namespace Zelvane::Platform
