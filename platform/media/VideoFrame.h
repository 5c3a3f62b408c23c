#pragma once
// One decoded picture: RGBA bytes, rows top to bottom, with the time it is shown from.

#include <cstdint>
#include <vector>

namespace Zelvane::Platform {

struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width × height × 4
    double time = 0;                // seconds from the start of the clip
    // Counts the pictures a decoder has produced, so a consumer uploads a frame only when it changed.
    std::uint64_t serial = 0;
};

} // namespace Zelvane::Platform
