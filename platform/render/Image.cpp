/*
 * Loads picture files as RGBA images and writes them out as PNG, turning failures of the decoder
 * and the writer into RenderException.
 */
#include "platform/render/Image.h"

#include <stb_image_write.h>

#include "platform/image/ImageDecoder.h"
#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

Image LoadImageFile(const std::string& path, int longestSide) {
    try {
        DecodedImage decoded = ImageDecoder::FitWithin(ImageDecoder::DecodeFile(path), longestSide);
        return {decoded.width, decoded.height, std::move(decoded.rgba)};
    } catch (const ImageDecodeError& error) {
        throw RenderException(error.what());
    }
}

void SavePng(const Image& image, const std::string& path) {
    // An empty image counts as a failed write. Rows are packed, hence the stride of width * 4
    // bytes.
    if (image.empty() ||
        !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw RenderException(path + ": cannot write the PNG file");
}

} // namespace Zelvane::Platform::Render
