#pragma once
// An image widget: a sprite tinted by the colour, drawn up to its fill amount.

#include "platform/core/Assets.h"
#include "platform/ui/Graphic.h"

namespace Zelvane::Platform::UI {

class Image : public Graphic {
public:
    SpriteRef sprite;

    // Kept within 0..1, as the drawing uses it.
    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float value) { _fillAmount = Clamp01(value); }

private:
    float _fillAmount = 1;
};

} // namespace Zelvane::Platform::UI
