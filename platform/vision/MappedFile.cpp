/*
 * Maps a regular, non-empty file read-only and gives the mapping to a shared object that unmaps it
 * when the last owner lets go.
 */
#include "platform/vision/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zelvane::Platform::Vision {

std::shared_ptr<const MappedFile> MappedFile::Open(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    void* data = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file leaves data at MAP_FAILED and ends as a null
    // result.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        data = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_SHARED, descriptor, 0);
    ::close(descriptor); // the mapping keeps the file
    if (data == MAP_FAILED) return nullptr;
    return std::shared_ptr<const MappedFile>(
        new MappedFile(static_cast<const std::uint8_t*>(data), std::size_t(status.st_size)));
}

MappedFile::~MappedFile() { ::munmap(const_cast<std::uint8_t*>(_data), _size); }

} // namespace Zelvane::Platform::Vision
