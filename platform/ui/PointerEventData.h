#pragma once
// What a pointer event tells its handlers.

#include "platform/core/Math.h"

namespace Zelvane::Platform::UI {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;      // screen pixels, origin bottom-left
    Vector2 pressPosition; // where the pointer went down
};

} // namespace Zelvane::Platform::UI
