#pragma once
// Where a label's lines sit in its rectangle, horizontally and vertically.

namespace Zelvane::Platform::UI {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextAlignment {
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
};

} // namespace Zelvane::Platform::UI
