#pragma once
// Writes mixed sound to a WAV file: 16-bit PCM in AudioFormat. The file is
// written beside its destination under a partial name; Finish fills in the
// header's sizes and moves it over the destination, so a writer that fails, is
// abandoned or is killed leaves the destination as it was.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/storage/PartialFile.h"

namespace Zelvane::Platform {

class WavFileWriter {
public:
    // Throws MediaException naming the file when it cannot be made.
    explicit WavFileWriter(std::string path);
    // Abandons a file that was not finished.
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Throws MediaException naming the file when it cannot be written.
    void Write(std::span<const float> interleaved);
    // Completes the file and moves it over the destination; throws MediaException naming the file when
    // that fails (the destination then stays as it was). Later calls do nothing.
    void Finish();
    // Removes what was written: the destination stays as it was. Later calls do nothing.
    void Abandon();

private:
    [[noreturn]] void Fail(int error);

    std::string _path;
    std::optional<PartialFile> _partial;
    std::FILE* _file = nullptr;
    std::size_t _dataBytes = 0;
    std::vector<std::uint8_t> _bytes; // of one Write, kept between them
};

} // namespace Zelvane::Platform
