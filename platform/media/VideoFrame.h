#pragma once
// One decoded picture: RGBA bytes, rows top to bottom (or, in the browser, the page's
// element that holds it), with the time it is shown from.

#include <cstdint>
#include <vector>

namespace Zelvane::Platform {

struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width × height × 4
    // In the browser the picture stays in the page's <video> element of this number, which
    // the renderer uploads straight into its texture; rgba is empty then. 0 elsewhere.
    int browserElement = 0;
    double time = 0; // seconds from the start of the clip
    // Counts the pictures a decoder has produced, so a consumer uploads a frame only when it changed.
    std::uint64_t serial = 0;
};

} // namespace Zelvane::Platform
