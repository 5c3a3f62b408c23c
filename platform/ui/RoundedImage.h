#pragma once
// An image widget drawn with rounded corners.

#include "platform/ui/Image.h"

namespace Zelvane::Platform::UI {

class RoundedImage : public Image {
public:
    float cornerRadius = 0; // pixels
};

} // namespace Zelvane::Platform::UI
