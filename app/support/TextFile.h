#pragma once
// Reads a whole file the commands are given (a scenario, a JSON document, a file of
// a content pack). Only a regular file is opened: a FIFO, which would block until a
// writer came, or a device that never ends (/dev/zero) is refused before. What is read
// is capped far above any real file, so a stray huge file cannot fill memory.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Zelvane::App {

class TextFileError : public std::runtime_error {
public:
    TextFileError(const std::filesystem::path& file, std::string reason)
        : std::runtime_error(file.string() + ": cannot be read (" + reason + ")"),
          _reason(std::move(reason)) {}
    // What was wrong: "it is a folder", "it is not a regular file but a FIFO", "it is larger
    // than 64 MB", the system's reason.
    const std::string& reason() const noexcept { return _reason; }

private:
    std::string _reason;
};

constexpr std::size_t kMostTextFileBytes = std::size_t{64} << 20;

std::string ReadTextFile(const std::filesystem::path& file, std::size_t mostBytes = kMostTextFileBytes);

} // namespace Zelvane::App
