#pragma once
// A folder of the page's file system kept in the browser's IndexedDB, so what
// the app writes there (the video cache, the settings) is still there after a
// reload. Mounting reads the stored files in, which takes the browser a moment:
// the caller hears when they are there. Writes land in memory at once and reach
// IndexedDB when Persist is called, one copy at a time (a call while one runs
// makes another follow it).

#include <functional>
#include <string>

namespace Zelvane::Platform {

class PersistentFolder {
public:
    // Mounts `path` (made when missing) and reads what IndexedDB holds of it; `ready` is
    // called once that is done, with an empty text, or with the browser's reason when the
    // folder stays in memory only (private browsing, storage refused).
    static void Mount(const std::string& path, std::function<void(const std::string& problem)> ready);
    // Copies the folder's changes to IndexedDB, soon.
    static void Persist();
    // How many copies to IndexedDB have finished since the page loaded.
    static int persisted();
};

} // namespace Zelvane::Platform
