#include "platform/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Zelvane::Platform {

DataFolderLock::DataFolderLock(const std::string& folder) {
    _descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_descriptor < 0)
        throw IOException("Cannot open the folder '" + folder + "': " + std::strerror(errno));
    // flock, not fcntl's locks: those are per process, so two engines of one process would share one.
    int result = 0;
    while ((result = ::flock(_descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) return;
    const int error = errno;
    ::close(_descriptor);
    if (error == EWOULDBLOCK)
        throw DataFolderInUse("The data folder '" + folder + "' is in use by another run");
    throw IOException("Cannot lock the folder '" + folder + "': " + std::strerror(error));
}

DataFolderLock::~DataFolderLock() { ::close(_descriptor); }

} // namespace Zelvane::Platform
