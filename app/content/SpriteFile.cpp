#include "app/content/SpriteFile.h"

#include <stdexcept>

#include <stb_image.h>

namespace Zelvane::App {

Platform::SpriteRef ReadSpriteFile(const std::filesystem::path& file, const std::string& name) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(file.c_str(), &width, &height, &channels))
        throw std::runtime_error(std::string("not a readable image (") + stbi_failure_reason() + ")");
    return std::make_shared<Platform::Sprite>(Platform::Sprite{name, file.string(), width, height});
}

} // namespace Zelvane::App
