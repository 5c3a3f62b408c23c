#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Assets.h"

namespace Zelvane::App {

// Reads an image file's size into a sprite; an unreadable image names itself.
Platform::SpriteRef ReadSpriteFile(const std::filesystem::path& file, const std::string& name);

} // namespace Zelvane::App
