#pragma once
// Pixels in memory as a camera or a decoder leaves them, viewed, not owned:
// rows top to bottom, `stride` bytes apart (a whole number of pixels).

#include <cstdint>

namespace Zelvane::Platform::Render {

struct PixelRows {
    enum class Layout { Rgba, Bgr, Grey };
    int width = 0;
    int height = 0;
    int stride = 0;
    Layout layout = Layout::Rgba;
    const std::uint8_t* pixels = nullptr;

    bool empty() const { return width <= 0 || height <= 0 || !pixels; }
};

} // namespace Zelvane::Platform::Render
