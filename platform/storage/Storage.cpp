/*
 * Gives the rest of the engine its data folder and announces files once they have landed.
 * fileWritten is raised after the write or move returns, so one that raises an error goes
 * unannounced.
 */
#include "platform/storage/Storage.h"

#include "platform/storage/FileSystem.h"
#include "platform/storage/PartialFile.h"

namespace Zelvane::Platform {

Storage::Storage(Engine&) {}

const std::string& Storage::dataFolder() {
    if (_dataFolder.empty()) {
        _ownedDataFolder = std::make_unique<TemporaryFolder>("zelvane-data");
        _dataFolder = _ownedDataFolder->path();
    }
    return _dataFolder;
}

void Storage::setDataFolder(std::string path) {
    FileSystem::CreateDirectory(path);
    // The app's own folder: partial files in it are left over from a run that was killed.
    FileSystem::RemovePartialFiles(path);
    _dataFolder = std::move(path);
    // Removes the temporary folder, if one was made, with its contents: nothing is carried over to
    // the chosen folder.
    _ownedDataFolder.reset();
}

void Storage::setAssetsFolder(std::string path) { _assetsFolder = std::move(path); }

void Storage::WriteAllText(const std::string& path, std::string_view text) {
    FileSystem::WriteAllText(path, text);
    fileWritten.Raise(path);
}

void Storage::Keep(PartialFile& file) {
    file.MoveIntoPlace();
    fileWritten.Raise(file.destination());
}

} // namespace Zelvane::Platform
