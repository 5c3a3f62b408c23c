#pragma once
// An image widget drawn with rounded corners; with a border width, only a band
// of that width inside its outline is drawn (a ring, for a circle).

#include "platform/ui/Image.h"

namespace Zelvane::Platform::UI {

class RoundedImage : public Image {
public:
    static ComponentType Describe();
    float cornerRadius = 0; // pixels
    float borderWidth = 0;  // pixels; 0 fills the shape
};

} // namespace Zelvane::Platform::UI
