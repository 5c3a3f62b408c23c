// In the browser the runtime's file locks lock nothing: the data folder is held
// for one run at a time within the page's program, which is where two runs can
// meet (each page has its own file system, kept in IndexedDB).
#include "platform/storage/DataFolderLock.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace Zelvane::Platform {

namespace {

struct Held {
    std::mutex mutex;
    std::map<std::string, int> folders; // the folder to the lock holding it
    int lastLock = 0;
};

Held& HeldFolders() {
    static Held held;
    return held;
}

} // namespace

DataFolderLock::DataFolderLock(const std::string& folder) {
    std::error_code error;
    const auto canonical = std::filesystem::canonical(folder, error);
    if (error || !std::filesystem::is_directory(canonical))
        throw IOException("Cannot open the folder '" + folder +
                          "': " + (error ? error.message() : std::string("Not a directory")));
    Held& held = HeldFolders();
    const std::lock_guard lock(held.mutex);
    if (held.folders.contains(canonical.string()))
        throw DataFolderInUse("The data folder '" + folder + "' is in use by another run");
    _descriptor = ++held.lastLock;
    held.folders.emplace(canonical.string(), _descriptor);
}

DataFolderLock::~DataFolderLock() {
    Held& held = HeldFolders();
    const std::lock_guard lock(held.mutex);
    std::erase_if(held.folders, [this](const auto& entry) { return entry.second == _descriptor; });
}

} // namespace Zelvane::Platform
