#pragma once
// An image widget drawn with rounded corners (all four, or the two of one edge: a
// panel rising from the screen's bottom edge rounds its top ones); with a border
// width, only a band of that width inside its outline is drawn (a ring, for a circle).

#include "platform/ui/Image.h"

namespace Zelvane::Platform::UI {

enum class RoundedCorners { All, Top, Bottom };

class RoundedImage : public Image {
public:
    static ComponentType Describe();
    float cornerRadius = 0; // pixels
    float borderWidth = 0;  // pixels; 0 fills the shape
    RoundedCorners roundedCorners = RoundedCorners::All;
};

} // namespace Zelvane::Platform::UI
