/*
 * Makes a sprite that holds a name, a path and a size in pixels; the pixels themselves are not
 * kept, since even the full decode serves only to prove the picture readable and measure it.
 */
#include "app/content/SpriteFile.h"

#include <tuple>

#include "platform/image/ImageDecoder.h"

namespace Zelvane::App {

Platform::SpriteRef ReadSpriteFile(const std::filesystem::path& file, const std::string& name,
                                   ImageCheck check) {
    int width = 0, height = 0;
    if (check == ImageCheck::Decode) {
        const Platform::DecodedImage image = Platform::ImageDecoder::DecodeFile(file);
        width = image.width;
        height = image.height;
    } else {
        std::tie(width, height) = Platform::ImageDecoder::ReadSize(file);
    }
    return std::make_shared<Platform::Sprite>(Platform::Sprite{name, file.string(), width, height});
}

} // namespace Zelvane::App
