#pragma once
// An image widget: a sprite tinted by the colour, drawn up to its fill amount:
// from the left, from the bottom, or clockwise from the top (a progress ring).

#include "platform/core/Assets.h"
#include "platform/ui/Graphic.h"

namespace Zelvane::Platform::UI {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    static ComponentType Describe();
    SpriteRef sprite;
    FillMethod fillMethod = FillMethod::Horizontal;

    // Kept within 0..1, as the drawing uses it.
    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float value) { _fillAmount = Clamp01(value); }

private:
    float _fillAmount = 1;
};

} // namespace Zelvane::Platform::UI
