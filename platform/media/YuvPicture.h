#pragma once
// A picture in YUV 4:2:0 as H.264 takes it (BT.601, limited range): a luma plane
// and two chroma planes of half the width and height, each with its own row
// stride in bytes, rows top to bottom. It views memory it does not own.

#include <array>
#include <cstdint>

namespace Zelvane::Platform {

struct YuvPicture {
    int width = 0; // even, as are the height and the strides
    int height = 0;
    std::array<const std::uint8_t*, 3> planes{}; // Y, Cb, Cr
    std::array<int, 3> strides{};
};

} // namespace Zelvane::Platform
