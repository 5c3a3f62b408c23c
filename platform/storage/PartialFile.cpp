/*
 * Makes a uniquely named file beside its destination, then either renames it into place or deletes
 * it. The constructor closes the file at once; a writer opens it again through path() and must
 * finish before MoveIntoPlace syncs and renames it. `_moved` tells the destructor whether there is
 * still a file to delete.
 */
#include "platform/storage/PartialFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/IOException.h"
#include "platform/storage/Path.h"

namespace Zelvane::Platform {

namespace {

constexpr std::string_view kRandomPart = ".XXXXXX"; // mkstemps' letters and digits

[[noreturn]] void Fail(const std::string& path, int error) {
    throw IOException("Cannot write the file '" + path + "': " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

PartialFile::PartialFile(std::string destination) : _destination(std::move(destination)) {
    if (_destination.empty() || _destination.ends_with('/'))
        throw IOException("Cannot write the file '" + _destination + "': no file name");
    // "data/a.txt" gives "data/.a.txt.XXXXXX.zelvane-partial"; sharing the folder lets a plain
    // rename replace the destination.
    _path = Path::Join(FolderOf(_destination), "." + Path::LastSegment(_destination) +
                                                   std::string(kRandomPart) + std::string(kEnding));
    // mkstemps overwrites the X's inside _path itself; the ending's length, 16, tells it where
    // they stop.
    const int descriptor = ::mkstemps(_path.data(), static_cast<int>(kEnding.size()));
    if (descriptor < 0) Fail(_destination, errno);
    ::close(descriptor);
}

PartialFile::~PartialFile() {
    if (!_moved) ::unlink(_path.c_str());
}

std::uintmax_t PartialFile::size() const {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(_path, error);
    // After the move the name is gone, so the size reads 0 from then on.
    return error ? 0 : bytes;
}

void PartialFile::MoveIntoPlace() {
    int error = 0;
    const int descriptor = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) error = errno;
    // The data must be on disk before the rename, or a crash could leave the destination's name on
    // incomplete contents.
    if (!error && ::fsync(descriptor) != 0) error = errno;
    if (descriptor >= 0) ::close(descriptor);
    if (!error && ::rename(_path.c_str(), _destination.c_str()) != 0) error = errno;
    if (error) Fail(_destination, error); // the destructor removes the file
    _moved = true;
}

bool PartialFile::IsPartialName(std::string_view name) {
    // "." + at least one character + "." + six letters or digits + the ending.
    if (!name.ends_with(kEnding)) return false;
    name.remove_suffix(kEnding.size());
    // The shortest match has 9 characters by now: in ".a.Ab12Cd" the second dot is at 9 - 7 = 2.
    if (name.size() < kRandomPart.size() + 2 || name.front() != '.' ||
        name[name.size() - kRandomPart.size()] != '.')
        return false;
    // The + 1 steps past that dot; unsigned char keeps bytes above 127 from reaching isalnum as
    // negative values.
    return std::all_of(name.end() - static_cast<std::ptrdiff_t>(kRandomPart.size()) + 1, name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace Zelvane::Platform
