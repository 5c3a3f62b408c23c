#pragma once
// The engine service that knows the app's two folders:
//   the data folder     persistent, writable, the app's own (video cache, settings);
//                       chosen per run (the runner's --data-dir), when the partial
//                       files a killed run left in it are removed; when none was
//                       chosen, a fresh temporary folder made on first use and
//                       removed with the engine, so tests never share state.
//   the assets folder   read-only files of the content pack; empty until chosen.
// The app's own files land through it (WriteAllText, Keep), so observers of this
// engine hear of each (fileWritten) and of no other engine's.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Service.h"
#include "platform/storage/TemporaryFolder.h"

namespace Zelvane::Platform {

class PartialFile;

class Storage : public Service {
public:
    explicit Storage(Engine& engine);

    // Creates the folder when it is missing.
    const std::string& dataFolder();
    void setDataFolder(std::string path);

    const std::string& assetsFolder() const { return _assetsFolder; }
    void setAssetsFolder(std::string path);

    // FileSystem::WriteAllText, then fileWritten.
    void WriteAllText(const std::string& path, std::string_view text);
    // PartialFile::MoveIntoPlace, then fileWritten with its destination.
    void Keep(PartialFile& file);
    // Raised after each of the above lands, with its path: observers (the runner's timeline).
    Event<const std::string&> fileWritten;

private:
    std::string _dataFolder;
    std::string _assetsFolder;
    std::unique_ptr<TemporaryFolder> _ownedDataFolder;
};

} // namespace Zelvane::Platform
