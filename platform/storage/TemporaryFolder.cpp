/*
 * Lets mkdtemp choose an unused name and create the folder in one step, so simultaneous runs get
 * different folders.
 */
#include "platform/storage/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/storage/IOException.h"
#include "platform/storage/Path.h"

namespace Zelvane::Platform {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string pattern = Path::Join(std::filesystem::temp_directory_path().string(), prefix + "-XXXXXX");
    if (!::mkdtemp(pattern.data()))
        throw IOException("Cannot create a temporary folder '" + pattern + "': " + std::strerror(errno));
    // mkdtemp has replaced the X's in place, so pattern now holds the real name.
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // A failed removal is ignored, as a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace Zelvane::Platform
