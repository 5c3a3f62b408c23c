#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Assets.h"

namespace Zelvane::App {

// How much of a pack's image files is read at load time: their headers (sizes, and
// that they are images at all) for a run, which decodes a picture when it draws it;
// every pixel for a check, so a damaged picture is found before anyone draws it.
enum class ImageCheck { Header, Decode };

// Raises Platform::ImageDecodeError naming the file.
Platform::SpriteRef ReadSpriteFile(const std::filesystem::path& file, const std::string& name,
                                   ImageCheck check);

} // namespace Zelvane::App
