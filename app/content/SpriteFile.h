#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Assets.h"

namespace Zelvane::App {

// Decodes an image file whole, so a damaged one is refused at load time rather
// than when it is drawn; raises Platform::ImageDecodeError naming the file.
Platform::SpriteRef ReadSpriteFile(const std::filesystem::path& file, const std::string& name);

} // namespace Zelvane::App
