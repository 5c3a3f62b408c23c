#include "platform/render/Image.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

Image LoadImageFile(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) throw RenderException(path + ": cannot read the image: " + stbi_failure_reason());
    Image image{width, height, {}};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

void SavePng(const Image& image, const std::string& path) {
    if (image.empty() || !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                                         image.width * 4))
        throw RenderException(path + ": cannot write the PNG file");
}

} // namespace Zelvane::Platform::Render
