#pragma once
// An axis-aligned rectangle: its lower-left corner and its size.

#include "platform/core/Math.h"

namespace Zelvane::Platform::UI {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    // Edges count as inside.
    bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x <= xMax() && point.y >= yMin() && point.y <= yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Zelvane::Platform::UI
