/*
 * Turns an image file into a sprite record of name, path and pixel size; the decoded image itself
 * is dropped on return.
 */
#include "app/content/SpriteFile.h"

#include "platform/image/ImageDecoder.h"

namespace Zelvane::App {

Platform::SpriteRef ReadSpriteFile(const std::filesystem::path& file, const std::string& name) {
    const Platform::DecodedImage image = Platform::ImageDecoder::DecodeFile(file);
    return std::make_shared<Platform::Sprite>(
        Platform::Sprite{name, file.string(), image.width, image.height});
}

} // namespace Zelvane::App
