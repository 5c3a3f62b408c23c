#pragma once
// An RGBA picture in memory, rows top to bottom: a rendered frame, a camera frame or a decoded image file.

#include <cstdint>
#include <string>
#include <vector>

namespace Zelvane::Platform::Render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width × height × 4

    bool empty() const { return width <= 0 || height <= 0; }
};

// An image file through the app's one image decoder, scaled down to fit `longestSide` when
// given; throws RenderException naming the file.
Image LoadImageFile(const std::string& path, int longestSide = 0);
// Writes a PNG file; throws RenderException naming the file.
void SavePng(const Image& image, const std::string& path);

} // namespace Zelvane::Platform::Render
