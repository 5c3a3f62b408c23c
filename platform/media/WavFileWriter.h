#pragma once
// Writes mixed sound to a WAV file: 16-bit PCM in AudioFormat. The header's
// sizes are filled in by Close (or the destructor), so the file is complete
// once the writer is done.

#include <cstdio>
#include <span>
#include <string>

namespace Zelvane::Platform {

class WavFileWriter {
public:
    // Throws MediaException naming the file when it cannot be made.
    explicit WavFileWriter(std::string path);
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    void Write(std::span<const float> interleaved);
    void Close();

private:
    std::string _path;
    std::FILE* _file = nullptr;
    std::size_t _dataBytes = 0;
};

} // namespace Zelvane::Platform
