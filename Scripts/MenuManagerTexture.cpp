/*
 * Finds a picture's width and height by walking the raw file bytes. Read tries the PNG layout
 * first and falls back to JPEG. Each reader checks lengths before it indexes the bytes, then hands
 * both numbers to Sized, and unusable input ends as an empty optional.
 */
#include "Scripts/MenuManagerTexture.h"

#include <array>
#include <cstddef>

namespace Zelvane::Calendar {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both formats store the most significant byte first: 0x01, 0x90 gives 1 << 8 | 0x90 = 400. The
// caller must already have checked that at + count stays within the bytes.
std::uint32_t BigEndian(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int k = 0; k < count; ++k) value = value << 8 | bytes[at + k];
    return value;
}

std::optional<MenuManagerTexture> Sized(std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t kLargest = 1u << 16;
    // The upper bound of 65536 also keeps the casts to int in range, since a PNG field can hold
    // any 32-bit value.
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
    return MenuManagerTexture{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<MenuManagerTexture> ReadPng(const Bytes& bytes) {
    constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24) return std::nullopt;
    for (std::size_t k = 0; k < kSignature.size(); ++k)
        if (bytes[k] != kSignature[k]) return std::nullopt;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
    return Sized(BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
std::optional<MenuManagerTexture> ReadJpeg(const Bytes& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        // From here on `at` is the segment's length field, just past the marker.
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // markers without a segment
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // end, or scan data before any frame
        if (at + 2 > bytes.size()) return std::nullopt;
        const std::uint32_t length = BigEndian(bytes, at, 2);
        // The length counts its own two bytes, so less than 2 is malformed; the check also
        // guarantees that the loop moves forward.
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Two length bytes, one precision byte, then height and width of two bytes each make
            // 7. Height comes first, so width is read from the later offset.
            if (length < 7) return std::nullopt;
            return Sized(BigEndian(bytes, at + 5, 2), BigEndian(bytes, at + 3, 2));
        }
        at += length;
    }
    return std::nullopt;
}

} // namespace

std::optional<MenuManagerTexture> MenuManagerTexture::Read(const Bytes& bytes) {
    if (auto png = ReadPng(bytes)) return png;
    return ReadJpeg(bytes);
}

} // namespace Zelvane::Calendar
