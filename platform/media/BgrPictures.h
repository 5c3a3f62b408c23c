#pragma once
// Where a decoded picture goes as 8-bit BGR rows, the camera tracker's pixels: the
// reader hands the picture's size and is given room for it, so a frame is converted
// once, straight into the buffer that keeps it.

#include <cstdint>
#include <functional>

namespace Zelvane::Platform {

// Room for `width` × (`height` + 1) BGR pixels, rows tight (width × 3 bytes each), top
// row first: the picture fills the first `height` rows; the one more is room that
// swscale's vector code may write into past the end of the last row.
using BgrTarget = std::function<std::uint8_t*(int width, int height)>;

} // namespace Zelvane::Platform
