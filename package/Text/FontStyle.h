#pragma once

namespace Zelvane::Text {

// The font styles of rich-text labels.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

} // namespace Zelvane::Text
