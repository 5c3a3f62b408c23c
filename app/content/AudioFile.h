#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Assets.h"

namespace Zelvane::App {

// Reads a PCM WAV file's length into an audio clip; anything else names its fault.
Platform::AudioClipRef ReadAudioClipFile(const std::filesystem::path& file, const std::string& name);

} // namespace Zelvane::App
