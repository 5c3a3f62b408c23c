/*
 * Measures a WAV file without decoding any sound. ReadAudioClipFile checks the RIFF and WAVE
 * marks, then steps from chunk to chunk: the format chunk supplies the byte rate, and the first
 * data chunk after it ends the walk with a clip or a fault. The clip holds the name, the path and
 * the length in seconds, not the samples. Faults are thrown as runtime errors that leave out the
 * file's name.
 */
#include "app/content/AudioFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/media/AudioSamples.h"

namespace Zelvane::App {

namespace {

// WAV sizes are little-endian: bytes 10 27 00 00 (hex) give 0x2710, or 10000. The top byte is
// widened to unsigned first, since shifting it as an int could reach the sign bit.
std::uint32_t Read32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// "1.25 s", or minutes for a long sound.
std::string Seconds(std::uintmax_t bytes, std::uint32_t byteRate) {
    // Needs a byte rate above zero. A rate of 1 makes the first argument plain seconds, which is
    // how the clip limit is printed.
    const double seconds = static_cast<double>(bytes) / byteRate;
    char text[48];
    if (seconds >= 120)
        std::snprintf(text, sizeof text, "%.0f minutes", seconds / 60);
    else
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace

Platform::AudioClipRef ReadAudioClipFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("not readable");
    in.seekg(0, std::ios::end);
    const std::streamoff total = in.tellg();
    in.seekg(0);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a WAV file");
    std::uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length of the sound.
    for (unsigned char chunk[8]; in.read(reinterpret_cast<char*>(chunk), sizeof chunk);) {
        const std::uint32_t size = Read32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (size < sizeof format || !in.read(reinterpret_cast<char*>(format), sizeof format))
                throw std::runtime_error("a WAV file with a broken format chunk");
            byteRate = Read32(format + 8);
            // Skips what a longer format chunk holds past the 16 bytes read, plus the pad byte
            // after an odd size: 18 skips 2.
            in.seekg(size - sizeof format + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) throw std::runtime_error("a WAV file without its format before the sound");
            // The chunk header is already read here, so this counts only the bytes that can be
            // sound.
            const auto held = static_cast<std::uintmax_t>(std::max<std::streamoff>(total - in.tellg(), 0));
            // A writer that streamed the sound may leave its length unknown: the rest of the file.
            const std::uintmax_t bytes = size == 0 || size == 0xFFFFFFFF ? held : size;
            if (bytes > held)
                throw std::runtime_error("a WAV file whose header claims " + Seconds(bytes, byteRate) +
                                         " of sound where it holds " + Seconds(held, byteRate));
            const double seconds = static_cast<double>(bytes) / byteRate;
            if (seconds > Platform::kLongestClipSeconds)
                throw std::runtime_error(
                    "a WAV file of " + Seconds(bytes, byteRate) + ", longer than the " +
                    Seconds(static_cast<std::uintmax_t>(Platform::kLongestClipSeconds), 1) +
                    " a clip may last");
            return std::make_shared<Platform::AudioClip>(
                Platform::AudioClip{name, file.string(), static_cast<float>(seconds)});
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    throw std::runtime_error("a WAV file without sound data");
}

} // namespace Zelvane::App
