/*
 * Reads and writes whole files, checks and creates folders, and clears away leftover partial
 * files. The text calls go through the byte calls and share their error handling. A write fills a
 * PartialFile and renames it over the destination as its last step; an exception before that lets
 * the PartialFile's destructor delete it.
 */
#include "platform/storage/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/IOException.h"
#include "platform/storage/PartialFile.h"

namespace Zelvane::Platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    // The error number comes in as an argument because building the message could change errno.
    throw IOException(what + " '" + path + "': " + std::strerror(error));
}

// Writes everything or reports the error number.
int WriteFully(int descriptor, const std::uint8_t* data, std::size_t size) {
    // write may take less than it is offered: if it accepts 4 of 10 bytes, the next round offers
    // the other 6.
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are offered again.
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

bool FileSystem::FileExists(const std::string& path) {
    std::error_code error;
    // The error_code overload gives false instead of throwing when the path cannot be examined.
    return !path.empty() && fs::is_regular_file(path, error);
}

bool FileSystem::DirectoryExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

void FileSystem::CreateDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) Fail("Cannot create the folder", path, error.value());
}

void FileSystem::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    PartialFile partial(path);
    // O_CREAT is not needed, since PartialFile's constructor has already made the file, empty.
    const int descriptor = ::open(partial.path().c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) Fail("Cannot write the file", path, errno);
    int error = WriteFully(descriptor, bytes.data(), bytes.size());
    // close can report a write error that was delayed; an error from WriteFully came first and is
    // kept.
    if (::close(descriptor) != 0 && !error) error = errno;
    if (error) Fail("Cannot write the file", path, error);
    partial.MoveIntoPlace();
}

std::vector<std::string> FileSystem::RemovePartialFiles(const std::string& folder) {
    std::vector<std::string> removed;
    std::error_code error;
    // A folder that cannot be opened sets `error` and gives an empty list rather than an
    // exception.
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        // Kept apart from `error`, so an entry that cannot be examined or removed does not end the
        // scan.
        std::error_code failed;
        // A link of that name is not followed: only a file of ours goes.
        if (entry->symlink_status(failed).type() == fs::file_type::regular &&
            PartialFile::IsPartialName(entry->path().filename().string()) &&
            fs::remove(entry->path(), failed))
            removed.push_back(entry->path().string());
    }
    return removed;
}

void FileSystem::WriteAllText(const std::string& path, std::string_view text) {
    WriteAllBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::vector<std::uint8_t> FileSystem::ReadAllBytes(const std::string& path) {
    // A directory is turned away here too, because FileExists accepts regular files alone.
    if (!FileExists(path)) Fail("Cannot read the file", path, ENOENT);
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("Cannot read the file", path, EACCES);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) Fail("Cannot read the file", path, EIO);
    return bytes;
}

std::string FileSystem::ReadAllText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Zelvane::Platform
