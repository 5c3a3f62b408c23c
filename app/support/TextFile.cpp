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

} // namespace

std::string ReadTextFile(const std::filesystem::path& file, std::size_t mostBytes) {
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) throw TextFileError(file, std::strerror(errno));
    struct stat status {};
    if (::fstat(in.get(), &status) != 0) throw TextFileError(file, std::strerror(errno));
    if (S_ISDIR(status.st_mode)) throw TextFileError(file, "it is a folder");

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
