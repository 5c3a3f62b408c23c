#pragma once
// The engine service that knows the app's two folders:
//   the data folder     persistent, writable, the app's own (video cache, settings);
//                       chosen per run (the runner's --data-dir), when the partial
//                       files a killed run left in it are removed; when none was
//                       chosen, a fresh temporary folder made on first use and
//                       removed with the engine, so tests never share state.
//   the assets folder   read-only files of the content pack; empty until chosen.

#include <memory>
#include <string>

#include "platform/core/Service.h"
#include "platform/storage/TemporaryFolder.h"

namespace Zelvane::Platform {

class Storage : public Service {
public:
    explicit Storage(Engine& engine);

    // Creates the folder when it is missing.
    const std::string& dataFolder();
    void setDataFolder(std::string path);

    const std::string& assetsFolder() const { return _assetsFolder; }
    void setAssetsFolder(std::string path);

private:
    std::string _dataFolder;
    std::string _assetsFolder;
    std::unique_ptr<TemporaryFolder> _ownedDataFolder;
};

} // namespace Zelvane::Platform
