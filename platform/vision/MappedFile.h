#pragma once
// A whole file mapped read-only into memory: its pages are read from disk only when
// something touches them, and shared with every other process that maps it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace Zelvane::Platform::Vision {

class MappedFile {
public:
    // Nothing when the file is missing, empty or cannot be mapped.
    static std::shared_ptr<const MappedFile> Open(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {_data, _size}; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    const std::uint8_t* _data;
    std::size_t _size;
};

} // namespace Zelvane::Platform::Vision
