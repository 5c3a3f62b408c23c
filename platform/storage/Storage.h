#pragma once
// The engine service that knows the app's two folders:
//   the data folder     persistent, writable (video cache, settings); chosen per run
//                       (the runner's --data-dir), and then locked for this engine
//                       while it lives, so two runs never share one; when none was
//                       chosen, a fresh temporary folder made on first use and
//                       removed with the engine, so tests never share state. It may
//                       be a folder that holds the user's own files (a home folder):
//                       the app only removes the partial files of its own naming
//                       (PartialFile) in the folders it writes in, and logs each.
//   the assets folder   read-only files of the content pack; empty until chosen.
// The app's own files land through it (WriteAllText, BeginFile and Keep), so
// observers of this engine hear of each (fileWritten) and of no other engine's.

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Service.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/PartialFile.h"
#include "platform/storage/TemporaryFolder.h"

namespace Zelvane::Platform {

class Storage : public Service {
public:
    explicit Storage(Engine& engine);

    // Creates the folder when it is missing.
    const std::string& dataFolder();
    // Creates and locks the folder; raises DataFolderInUse when another run holds it.
    void setDataFolder(std::string path);

    const std::string& assetsFolder() const { return _assetsFolder; }
    void setAssetsFolder(std::string path);

    // Creates `folder`, one the app writes in, and the first time in this engine, when
    // it lies in the data folder, removes the partial files a killed run left there
    // (nothing else, and nothing below it), writing each removal to the log.
    void PrepareFolder(const std::string& folder);
    // A partial file for `destination`, its folder prepared first.
    PartialFile BeginFile(const std::string& destination);

    // FileSystem::WriteAllText, its folder prepared first, then fileWritten.
    void WriteAllText(const std::string& path, std::string_view text);
    // PartialFile::MoveIntoPlace, then fileWritten with its destination.
    void Keep(PartialFile& file);
    // Raised after each of the above lands, with its path: observers (the runner's timeline).
    Event<const std::string&> fileWritten;

private:
    Engine& _engine;
    std::string _dataFolder;
    std::string _assetsFolder;
    std::unique_ptr<TemporaryFolder> _ownedDataFolder;
    std::unique_ptr<DataFolderLock> _lock;
    std::set<std::string> _preparedFolders;
};

} // namespace Zelvane::Platform
