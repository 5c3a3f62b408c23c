/*
 * Turns float samples into little-endian 16-bit data behind a 44-byte header. The constructor
 * writes the header with a data size of zero to hold its place, each Write appends samples and
 * adds to the byte count, and Close goes back to the start to write the header again with the real
 * count. Both headers have the same length, so the second one touches no samples.
 */
#include "platform/media/WavFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/media/AudioSamples.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

namespace {

// Lowest byte first whatever the machine's own order: 0x1234 in 2 bytes goes out as 0x34, 0x12.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> Header(std::size_t dataBytes) {
    constexpr std::uint32_t kBytesPerFrame = AudioFormat::kChannels * 2;
    std::vector<std::uint8_t> header;
    header.reserve(44);
    const auto text = [&](const char* word) {
        for (int i = 0; i < 4; ++i) header.push_back(static_cast<std::uint8_t>(word[i]));
    };
    text("RIFF");
    // The RIFF size leaves out the file's first 8 bytes, so it is 44 - 8 = 36 plus the samples.
    PutLittleEndian(header, static_cast<std::uint32_t>(36 + dataBytes), 4);
    text("WAVE");
    text("fmt ");
    PutLittleEndian(header, 16, 4);
    PutLittleEndian(header, 1, 2); // PCM
    PutLittleEndian(header, AudioFormat::kChannels, 2);
    PutLittleEndian(header, AudioFormat::kSampleRate, 4);
    PutLittleEndian(header, AudioFormat::kSampleRate * kBytesPerFrame, 4);
    PutLittleEndian(header, kBytesPerFrame, 2);
    PutLittleEndian(header, 16, 2);
    text("data");
    PutLittleEndian(header, static_cast<std::uint32_t>(dataBytes), 4);
    return header;
}

} // namespace

WavFileWriter::WavFileWriter(std::string path) : _path(std::move(path)) {
    _file = std::fopen(_path.c_str(), "wb");
    if (!_file) throw MediaException(_path + ": cannot write: " + std::strerror(errno));
    const auto header = Header(0);
    std::fwrite(header.data(), 1, header.size(), _file);
}

WavFileWriter::~WavFileWriter() { Close(); }

void WavFileWriter::Write(std::span<const float> interleaved) {
    if (!_file || interleaved.empty()) return;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(interleaved.size() * 2);
    for (const float sample : interleaved) {
        // Clamping first keeps the product inside 16 bits: 2.0 gives 32767, -1.0 gives -32767, and
        // 0.5 (16383.5) rounds away from zero to 16384.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size())
        throw MediaException(_path + ": cannot write: " + std::strerror(errno));
    _dataBytes += bytes.size();
}

void WavFileWriter::Close() {
    // The destructor comes here again after an explicit Close; the null _file makes that second
    // call do nothing.
    if (!_file) return;
    const auto header = Header(_dataBytes);
    std::fseek(_file, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), _file);
    std::fclose(_file);
    _file = nullptr;
}

} // namespace Zelvane::Platform
