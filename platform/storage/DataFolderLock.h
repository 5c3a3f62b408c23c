#pragma once
// Holds the data folder for one run at a time: an advisory lock on the folder itself
// (no file is made in it), held until the lock goes and dropped by the system when
// the process ends however it ends, so a killed run never leaves the folder locked.

#include <string>

#include "platform/storage/IOException.h"

namespace Zelvane::Platform {

// Another owner (another run, in this process or any other) holds the data folder.
class DataFolderInUse : public IOException {
public:
    using IOException::IOException;
    const char* KindName() const noexcept override { return "DataFolderInUse"; }
};

class DataFolderLock {
public:
    // Raises DataFolderInUse when another owner holds `folder`, IOException when
    // it cannot be opened; never waits.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int _descriptor = -1;
};

} // namespace Zelvane::Platform
