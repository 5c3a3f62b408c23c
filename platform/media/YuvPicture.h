#pragma once
// A picture in YUV 4:2:0 as H.264 encoders take it (BT.601, limited range), in
// two planes: luma, then the chroma at half the width and height with each Cb
// byte followed by its Cr (NV12). Rows top to bottom, each plane with its own
// stride in bytes. It views memory it does not own.

#include <cstdint>

namespace Zelvane::Platform {

struct YuvPicture {
    int width = 0; // even, as is the height
    int height = 0;
    const std::uint8_t* luma = nullptr;
    int lumaStride = 0;
    const std::uint8_t* chroma = nullptr; // height / 2 rows of width / 2 pairs
    int chromaStride = 0;
};

} // namespace Zelvane::Platform
