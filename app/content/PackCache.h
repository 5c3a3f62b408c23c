#pragma once
// Where a content pack's caches live: in a per-user folder, so every run of the pack
// finds them whatever its data folder. The folder is $ZELVANE_CACHE_DIR, else
// $XDG_CACHE_HOME/zelvane, else ~/.cache/zelvane; one file per pack and kind, named
// after the pack's absolute path. What a cache holds is keyed by content inside it.

#include <filesystem>
#include <optional>
#include <string>

namespace Zelvane::App {

// Nothing when no folder can be named (no HOME and nothing set).
std::optional<std::filesystem::path> UserCacheFolder();
std::optional<std::filesystem::path> PackCacheFile(const std::filesystem::path& packRoot,
                                                   const std::string& kind);

} // namespace Zelvane::App
