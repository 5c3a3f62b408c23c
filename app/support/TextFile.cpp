#include "app/support/TextFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zelvane::App {

namespace {

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
    ~Descriptor() {
        if (_descriptor >= 0) ::close(_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return _descriptor; }

private:
    int _descriptor;
};

std::string Size(std::size_t bytes) {
    constexpr std::size_t kMegabyte = std::size_t{1} << 20;
    return bytes % kMegabyte == 0 ? std::to_string(bytes / kMegabyte) + " MB"
                                  : std::to_string(bytes) + " bytes";
}

// Why a file of this kind is no text to read: a FIFO would block the open until some
// writer came, a device may never end.
void RequireRegularFile(const std::filesystem::path& file, const struct stat& status) {
    if (S_ISREG(status.st_mode)) return;
    if (S_ISDIR(status.st_mode)) throw TextFileError(file, "it is a folder");
    const char* kind = S_ISFIFO(status.st_mode)   ? "a FIFO"
                       : S_ISCHR(status.st_mode)  ? "a character device"
                       : S_ISBLK(status.st_mode)  ? "a block device"
                       : S_ISSOCK(status.st_mode) ? "a socket"
                                                  : "of an unknown kind";
    throw TextFileError(file, std::string("it is not a regular file but ") + kind);
}

} // namespace

std::string ReadTextFile(const std::filesystem::path& file, std::size_t mostBytes) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) throw TextFileError(file, std::strerror(errno));
    RequireRegularFile(file, status);
    // Never blocking, should a FIFO take the file's place meanwhile; checked again once open.
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) throw TextFileError(file, std::strerror(errno));
    if (::fstat(in.get(), &status) != 0) throw TextFileError(file, std::strerror(errno));
    RequireRegularFile(file, status);

    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw TextFileError(file, std::strerror(errno));
        }
        if (got == 0) return text;
        if (text.size() + static_cast<std::size_t>(got) > mostBytes)
            throw TextFileError(file, "it is larger than " + Size(mostBytes));
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace Zelvane::App
