// The browser build's probe has no demuxer to ask: it reads an MP4's structure
// (the app's videos are MP4) and finds a video track whose first picture's bytes
// are in the file. What the browser's player later makes of them is its own.

#include "platform/media/MediaProbe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

namespace Zelvane::Platform {

namespace {

struct Box {
    std::array<char, 4> type{};
    std::size_t body = 0; // where its contents start
    std::size_t end = 0;  // one past its last byte
};

std::uint64_t BigEndian(std::span<const std::byte> bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | std::to_integer<std::uint64_t>(bytes[at + i]);
    return value;
}

// The boxes inside [from, to); nothing when one of them does not fit.
std::optional<std::vector<Box>> Boxes(std::span<const std::byte> bytes, std::size_t from, std::size_t to) {
    std::vector<Box> boxes;
    std::size_t at = from;
    while (at < to) {
        if (to - at < 8) return std::nullopt;
        std::uint64_t size = BigEndian(bytes, at, 4);
        std::size_t header = 8;
        if (size == 1) {
            if (to - at < 16) return std::nullopt;
            size = BigEndian(bytes, at + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = to - at;
        }
        if (size < header || size > to - at) return std::nullopt;
        Box box;
        for (int i = 0; i < 4; ++i) box.type[i] = static_cast<char>(bytes[at + 4 + i]);
        box.body = at + header;
        box.end = at + static_cast<std::size_t>(size);
        boxes.push_back(box);
        at = box.end;
    }
    return boxes;
}

const Box* Find(const std::vector<Box>& boxes, const char* type) {
    for (const Box& box : boxes)
        if (std::equal(box.type.begin(), box.type.end(), type)) return &box;
    return nullptr;
}

// The child of `box` of that type; null when it has none or its contents are malformed.
std::optional<Box> Child(std::span<const std::byte> bytes, const Box& box, const char* type,
                         std::size_t skip = 0) {
    if (box.body + skip > box.end) return std::nullopt;
    const auto children = Boxes(bytes, box.body + skip, box.end);
    if (!children) return std::nullopt;
    const Box* found = Find(*children, type);
    return found ? std::optional<Box>(*found) : std::nullopt;
}

// A track whose handler is video, with a sample description, and a first sample that lies inside the file.
bool IsPlayableVideoTrack(std::span<const std::byte> bytes, const Box& track) {
    const auto media = Child(bytes, track, "mdia");
    if (!media) return false;
    const auto handler = Child(bytes, *media, "hdlr");
    if (!handler || handler->end - handler->body < 12) return false;
    if (BigEndian(bytes, handler->body + 8, 4) != 0x76696465) return false; // "vide"
    const auto information = Child(bytes, *media, "minf");
    const auto table = information ? Child(bytes, *information, "stbl") : std::nullopt;
    if (!table) return false;
    const auto description = Child(bytes, *table, "stsd");
    if (!description || description->end - description->body < 8 ||
        BigEndian(bytes, description->body + 4, 4) == 0)
        return false;
    const auto sizes = Child(bytes, *table, "stsz");
    if (!sizes || sizes->end - sizes->body < 12) return false;
    const std::uint64_t commonSize = BigEndian(bytes, sizes->body + 4, 4);
    const std::uint64_t count = BigEndian(bytes, sizes->body + 8, 4);
    if (count == 0) return false;
    std::uint64_t firstSize = commonSize;
    if (firstSize == 0) {
        if (sizes->end - sizes->body < 16) return false;
        firstSize = BigEndian(bytes, sizes->body + 12, 4);
    }
    std::uint64_t firstOffset = 0;
    if (const auto offsets = Child(bytes, *table, "stco"); offsets && offsets->end - offsets->body >= 12) {
        if (BigEndian(bytes, offsets->body + 4, 4) == 0) return false;
        firstOffset = BigEndian(bytes, offsets->body + 8, 4);
    } else if (const auto wide = Child(bytes, *table, "co64"); wide && wide->end - wide->body >= 16) {
        if (BigEndian(bytes, wide->body + 4, 4) == 0) return false;
        firstOffset = BigEndian(bytes, wide->body + 8, 8);
    } else {
        return false;
    }
    return firstSize > 0 && firstOffset <= bytes.size() && firstSize <= bytes.size() - firstOffset;
}

} // namespace

bool IsOpenableVideo(std::span<const std::byte> bytes) {
    const auto top = Boxes(bytes, 0, bytes.size());
    if (!top || !Find(*top, "ftyp")) return false;
    const Box* movie = Find(*top, "moov");
    if (!movie) return false;
    const auto inside = Boxes(bytes, movie->body, movie->end);
    if (!inside) return false;
    for (const Box& box : *inside)
        if (std::equal(box.type.begin(), box.type.end(), "trak") && IsPlayableVideoTrack(bytes, box))
            return true;
    return false;
}

bool IsOpenableVideoFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::vector<char> content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return IsOpenableVideo(std::as_bytes(std::span<const char>(content)));
}

} // namespace Zelvane::Platform
