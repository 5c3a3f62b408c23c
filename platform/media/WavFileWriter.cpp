/*
 * Turns float samples into little-endian 16-bit WAV data through a stdio stream. The constructor
 * opens the partial file and writes a header with zero sizes to hold its place; each Write appends
 * samples and adds to _dataBytes, from which Finish rebuilds the header before the move. A
 * non-null _file marks the writer as open, and stream errors go through Fail, which cleans up and
 * throws.
 */
#include "platform/media/WavFileWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/media/AudioSamples.h"
#include "platform/media/MediaException.h"
#include "platform/storage/IOException.h"

namespace Zelvane::Platform {

namespace {

constexpr std::size_t kHeaderBytes = 44;

// Advances the caller's pointer, so consecutive calls lay fields end to end: 0x1234 in 2 bytes
// becomes 34 12.
void PutLittleEndian(std::uint8_t*& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) *out++ = static_cast<std::uint8_t>(value >> (8 * i));
}

std::array<std::uint8_t, kHeaderBytes> Header(std::size_t dataBytes) {
    constexpr std::uint32_t kBytesPerFrame = AudioFormat::kChannels * 2;
    std::array<std::uint8_t, kHeaderBytes> header{};
    std::uint8_t* out = header.data();
    const auto text = [&](const char* word) {
        for (int i = 0; i < 4; ++i) *out++ = static_cast<std::uint8_t>(word[i]);
    };
    text("RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36, plus the samples.
    PutLittleEndian(out, static_cast<std::uint32_t>(36 + dataBytes), 4);
    text("WAVE");
    text("fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2); // PCM
    PutLittleEndian(out, AudioFormat::kChannels, 2);
    PutLittleEndian(out, AudioFormat::kSampleRate, 4);
    PutLittleEndian(out, AudioFormat::kSampleRate * kBytesPerFrame, 4);
    PutLittleEndian(out, kBytesPerFrame, 2);
    PutLittleEndian(out, 16, 2);
    text("data");
    PutLittleEndian(out, static_cast<std::uint32_t>(dataBytes), 4);
    return header;
}

} // namespace

WavFileWriter::WavFileWriter(std::string path) : _path(std::move(path)) {
    try {
        _partial.emplace(_path);
    } catch (const IOException& error) {
        throw MediaException(error.what());
    }
    _file = std::fopen(_partial->path().c_str(), "wb");
    // A constructor that throws runs no destructor, so Fail itself must close the stream. errno is
    // read as its argument, before the clean-up can change it.
    if (!_file) Fail(errno);
    const auto header = Header(0);
    if (std::fwrite(header.data(), 1, header.size(), _file) != header.size()) Fail(errno);
}

WavFileWriter::~WavFileWriter() { Abandon(); }

void WavFileWriter::Fail(int error) {
    Abandon();
    throw MediaException(_path + ": cannot write: " + std::strerror(error));
}

void WavFileWriter::Write(std::span<const float> interleaved) {
    if (!_file || interleaved.empty()) return;
    _bytes.resize(interleaved.size() * 2);
    std::uint8_t* out = _bytes.data();
    for (const float sample : interleaved) {
        // Clamped first, since a louder sample would not fit 16 bits: 1.5 gives 32767, -1 gives
        // -32767, 0.5 gives 16384.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    if (std::fwrite(_bytes.data(), 1, _bytes.size(), _file) != _bytes.size()) Fail(errno);
    _dataBytes += _bytes.size();
}

void WavFileWriter::Finish() {
    if (!_file) return;
    const auto header = Header(_dataBytes);
    // A buffered write fails only when it reaches the disk: the flush and the close say so.
    if (std::fflush(_file) != 0 || std::fseek(_file, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), _file) != header.size() || std::fflush(_file) != 0)
        Fail(errno);
    // fclose ends the stream even when it fails, so _file is cleared first; otherwise Fail would
    // close it twice.
    std::FILE* file = std::exchange(_file, nullptr);
    if (std::fclose(file) != 0) Fail(errno);
    try {
        _partial->MoveIntoPlace();
    } catch (const IOException& error) {
        _partial.reset();
        throw MediaException(error.what());
    }
}

void WavFileWriter::Abandon() {
    if (_file) std::fclose(std::exchange(_file, nullptr));
    _partial.reset();
}

} // namespace Zelvane::Platform
