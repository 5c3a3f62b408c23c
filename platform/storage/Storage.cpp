/*
 * Decides where the app's files land and announces them. Both write routes prepare the parent
 * folder first; WriteAllText then raises the event itself, while a file from BeginFile stays
 * unannounced until Keep has moved it into place. The set of prepared folders belongs to the
 * current data folder and starts over when another is set.
 */
#include "platform/storage/Storage.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/storage/FileSystem.h"

namespace Zelvane::Platform {

namespace {

// Compares spelling only, without reading the disk: against /data, /data/video gives "video" and
// /data itself gives ".", both within, while /database gives "../database" and is not.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative =
        path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

Storage::Storage(Engine& engine) : _engine(engine) {}

const std::string& Storage::dataFolder() {
    if (_dataFolder.empty()) {
        _ownedDataFolder = std::make_unique<TemporaryFolder>("zelvane-data");
        _dataFolder = _ownedDataFolder->path();
    }
    return _dataFolder;
}

void Storage::setDataFolder(std::string path) {
    if (_lock && path == _dataFolder) return;
    FileSystem::CreateDirectory(path);
    // A refused lock throws here, before any member has changed, so the earlier folder stays
    // chosen and locked.
    _lock = std::make_unique<DataFolderLock>(path); // the folder chosen before is let go only now
    _dataFolder = std::move(path);
    _ownedDataFolder.reset();
    _preparedFolders.clear();
}

void Storage::setAssetsFolder(std::string path) { _assetsFolder = std::move(path); }

void Storage::PrepareFolder(const std::string& folder) {
    const std::string key = std::filesystem::path(folder).lexically_normal().string();
    if (folder.empty() || _preparedFolders.contains(key)) return;
    FileSystem::CreateDirectory(folder);
    // Recorded only once creation has succeeded, so a failed attempt is repeated on the next call.
    _preparedFolders.insert(key);
    // Once, before this engine's first partial file there: every one found is a killed run's.
    if (!IsWithin(folder, dataFolder())) return;
    for (const std::string& removed : FileSystem::RemovePartialFiles(folder))
        _engine.log().Info("Removed '" + removed + "', a partial file an earlier run left");
}

PartialFile Storage::BeginFile(const std::string& destination) {
    PrepareFolder(std::filesystem::path(destination).parent_path().string());
    return PartialFile(destination);
}

void Storage::WriteAllText(const std::string& path, std::string_view text) {
    PrepareFolder(std::filesystem::path(path).parent_path().string());
    FileSystem::WriteAllText(path, text);
    fileWritten.Raise(path);
}

void Storage::Keep(PartialFile& file) {
    file.MoveIntoPlace();
    fileWritten.Raise(file.destination());
}

} // namespace Zelvane::Platform
