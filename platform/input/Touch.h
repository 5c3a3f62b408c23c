#pragma once
// One finger on the screen, as the touch service reports it.

#include "platform/core/Math.h"

namespace Zelvane::Platform {

struct Touch {
    int touchId = 0;
    Vector2 screenPosition; // pixels, origin at the bottom-left corner
};

} // namespace Zelvane::Platform
