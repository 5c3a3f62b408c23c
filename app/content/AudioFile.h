#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Assets.h"

namespace Zelvane::App {

// Reads a WAV file's length into an audio clip; anything else names its fault, as does a
// header that claims more sound than the file holds or a clip longer than the mixer plays.
Platform::AudioClipRef ReadAudioClipFile(const std::filesystem::path& file, const std::string& name);

} // namespace Zelvane::App
