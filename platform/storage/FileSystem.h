#pragma once
// Whole-file and folder operations. Failures raise IOException naming the path.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Zelvane::Platform {

class FileSystem {
public:
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Creates the folder and any missing parents; nothing happens when it exists.
    static void CreateDirectory(const std::string& path);

    // Writes `bytes` through a PartialFile renamed over `path`, so a reader (or a
    // crash) sees the old file or the whole new one, never a part. The partial file
    // is removed when the write fails.
    static void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
    // Removes the partial files (see PartialFile) directly in `folder`, not below it:
    // what writes of a run that was killed left. Every other file stays, and so does
    // what cannot go. Returns the paths removed.
    static std::vector<std::string> RemovePartialFiles(const std::string& folder);
    static void WriteAllText(const std::string& path, std::string_view text);
    static std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
    static std::string ReadAllText(const std::string& path);
};

} // namespace Zelvane::Platform
