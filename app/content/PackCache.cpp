/*
 * Works out where a pack's cache file belongs from the environment and the pack's path, without
 * creating anything on disk.
 */
#include "app/content/PackCache.h"

#include <cstdio>
#include <cstdlib>

#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::App {

namespace {

// A variable set to an empty string counts as not set, so the caller goes on to its next choice.
std::optional<std::filesystem::path> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace

std::optional<std::filesystem::path> UserCacheFolder() {
    if (auto folder = Environment("ZELVANE_CACHE_DIR")) return folder;
    // XDG asks for an absolute path and for a relative one to be ignored.
    if (auto home = Environment("XDG_CACHE_HOME"); home && home->is_absolute()) return *home / "zelvane";
    if (auto home = Environment("HOME")) return *home / ".cache" / "zelvane";
    return std::nullopt;
}

std::optional<std::filesystem::path> PackCacheFile(const std::filesystem::path& packRoot,
                                                   const std::string& kind) {
    const auto folder = UserCacheFolder();
    if (!folder) return std::nullopt;
    std::error_code error;
    // Resolving links and dots lets two spellings of one folder share a cache. If that fails, the
    // plain absolute path is hashed.
    std::filesystem::path root =
        std::filesystem::weakly_canonical(std::filesystem::absolute(packRoot), error);
    if (error) root = std::filesystem::absolute(packRoot);
    const std::string text = root.string();
    const std::uint64_t hash = Platform::Vision::ReferenceLibrary::ContentHash(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    char name[32];
    // Padding to 16 hex digits keeps names equally long: 255 gives 00000000000000ff.cache, 22
    // characters, which fit the buffer with their ending null.
    std::snprintf(name, sizeof name, "%016llx.cache", static_cast<unsigned long long>(hash));
    return *folder / kind / name;
}

} // namespace Zelvane::App
