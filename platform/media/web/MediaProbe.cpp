// The browser build's probe has no demuxer to ask: it reads an MP4's structure
// (the app's videos are MP4) and counts the pictures whose bytes are in the
// file, as the desktop's probe reads every packet. What it cannot do is decode
// the first picture: a video track of a kind the browser plays, with pictures
// there, counts as playable. Faults are said in the desktop's words.

#include "platform/media/MediaProbe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "platform/media/VideoDecoder.h"

namespace Zelvane::Platform {

namespace {

struct Box {
    std::array<char, 4> type{};
    std::size_t body = 0; // where its contents start
    std::size_t end = 0;  // one past its last byte
    bool cut = false;     // the file ends before the box does
};

class Reader {
public:
    explicit Reader(std::span<const std::byte> bytes) : _bytes(bytes) {}

    std::size_t size() const { return _bytes.size(); }

    std::uint64_t BigEndian(std::size_t at, int count) const {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | std::to_integer<std::uint64_t>(_bytes[at + i]);
        return value;
    }

    // The boxes inside [from, to); nothing when one of them does not fit, except, when `cut`
    // may be, the last, which is then taken as far as it goes (a download's media cut short).
    std::optional<std::vector<Box>> Boxes(std::size_t from, std::size_t to, bool cut = false) const {
        std::vector<Box> boxes;
        for (std::size_t at = from; at < to;) {
            if (to - at < 8) return std::nullopt;
            std::uint64_t length = BigEndian(at, 4);
            std::size_t header = 8;
            if (length == 1) {
                if (to - at < 16) return std::nullopt;
                length = BigEndian(at + 8, 8);
                header = 16;
            } else if (length == 0) {
                length = to - at;
            }
            if (length < header) return std::nullopt;
            Box box;
            if (length > to - at) {
                if (!cut) return std::nullopt;
                length = to - at;
                box.cut = true;
            }
            for (std::size_t i = 0; i < 4; ++i) box.type[i] = static_cast<char>(_bytes[at + 4 + i]);
            box.body = at + header;
            box.end = at + static_cast<std::size_t>(length);
            boxes.push_back(box);
            at = box.end;
        }
        return boxes;
    }

    // The child of `box` of that type, when its contents are well formed.
    std::optional<Box> Child(const Box& box, const char* type) const {
        const auto children = Boxes(box.body, box.end);
        if (!children) return std::nullopt;
        for (const Box& child : *children)
            if (std::equal(child.type.begin(), child.type.end(), type)) return child;
        return std::nullopt;
    }

    // The 32-bit words of a full box after its version and flags, when it has `count` of them.
    std::optional<std::vector<std::uint64_t>> Words(const std::optional<Box>& box, std::size_t count) const {
        if (!box || box->end - box->body < 4 + 4 * count) return std::nullopt;
        std::vector<std::uint64_t> words;
        for (std::size_t i = 0; i < count; ++i) words.push_back(BigEndian(box->body + 4 + 4 * i, 4));
        return words;
    }

private:
    std::span<const std::byte> _bytes;
};

bool IsType(const Box& box, const char* type) { return std::equal(box.type.begin(), box.type.end(), type); }

// The kinds of pictures the browsers play.
bool Playable(std::uint64_t kind) {
    for (const char* known : {"avc1", "avc3", "vp09", "av01", "mp4v"})
        if (kind ==
            (std::uint64_t(std::uint8_t(known[0])) << 24 | std::uint64_t(std::uint8_t(known[1])) << 16 |
             std::uint64_t(std::uint8_t(known[2])) << 8 | std::uint64_t(std::uint8_t(known[3]))))
            return true;
    return false;
}

std::string FourCharacters(std::uint64_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xff);
    return text;
}

// Why a video track is not one a player shows, or empty; nothing when the track is not video.
std::optional<std::string> WhyNotPlayableTrack(const Reader& reader, const Box& track) {
    const auto media = reader.Child(track, "mdia");
    if (!media) return "is cut short";
    const auto handler = reader.Words(reader.Child(*media, "hdlr"), 2);
    if (!handler) return "is cut short";
    if ((*handler)[1] != 0x76696465) return std::nullopt; // not "vide"
    const auto information = reader.Child(*media, "minf");
    const auto table = information ? reader.Child(*information, "stbl") : std::nullopt;
    const auto description = table ? reader.Child(*table, "stsd") : std::nullopt;
    if (!description || description->end - description->body < 16) return "is cut short";
    const std::uint64_t kind = reader.BigEndian(description->body + 12, 4);
    if (!Playable(kind)) return "has no decoder for " + FourCharacters(kind);
    // The sample entry's size, after its 6 reserved bytes, data reference, 16 bytes of version and such.
    if (description->end - description->body >= 8 + 8 + 28) {
        const auto width = static_cast<int>(reader.BigEndian(description->body + 8 + 32, 2));
        const auto height = static_cast<int>(reader.BigEndian(description->body + 8 + 34, 2));
        if (std::string why = VideoDecoder::WhyTooLarge(width, height); !why.empty()) return why;
    }

    // Every picture's bytes: sizes (stsz), pictures per chunk (stsc), where the chunks are (stco, co64).
    const auto sizes = reader.Words(reader.Child(*table, "stsz"), 2);
    if (!sizes) return "is cut short";
    const std::uint64_t commonSize = (*sizes)[0], pictures = (*sizes)[1];
    if (pictures == 0) return "has no picture a decoder can make";
    const auto sizeBox = reader.Child(*table, "stsz");
    if (commonSize == 0 && sizeBox->end - sizeBox->body < 12 + 4 * pictures) return "is cut short";
    std::vector<std::uint64_t> chunks;
    if (const auto offsets = reader.Child(*table, "stco"); offsets) {
        const auto count = reader.Words(offsets, 1);
        if (!count || offsets->end - offsets->body < 8 + 4 * (*count)[0]) return "is cut short";
        for (std::uint64_t i = 0; i < (*count)[0]; ++i)
            chunks.push_back(reader.BigEndian(offsets->body + 8 + 4 * i, 4));
    } else if (const auto wide = reader.Child(*table, "co64"); wide) {
        const auto count = reader.Words(wide, 1);
        if (!count || wide->end - wide->body < 8 + 8 * (*count)[0]) return "is cut short";
        for (std::uint64_t i = 0; i < (*count)[0]; ++i)
            chunks.push_back(reader.BigEndian(wide->body + 8 + 8 * i, 8));
    } else {
        return "is cut short";
    }
    const auto runs = reader.Child(*table, "stsc");
    const auto runCount = reader.Words(runs, 1);
    if (!runCount || runs->end - runs->body < 8 + 12 * (*runCount)[0] || (*runCount)[0] == 0)
        return "is cut short";
    std::uint64_t picture = 0, there = 0;
    for (std::uint64_t run = 0; run < (*runCount)[0] && picture < pictures; ++run) {
        const std::size_t at = runs->body + 8 + 12 * run;
        const std::uint64_t first = reader.BigEndian(at, 4), perChunk = reader.BigEndian(at + 4, 4);
        const std::uint64_t next =
            run + 1 < (*runCount)[0] ? reader.BigEndian(at + 12, 4) : chunks.size() + 1;
        for (std::uint64_t chunk = first; chunk < next && chunk <= chunks.size() && picture < pictures;
             ++chunk) {
            std::uint64_t offset = chunks[chunk - 1];
            for (std::uint64_t k = 0; k < perChunk && picture < pictures; ++k, ++picture) {
                const std::uint64_t size =
                    commonSize ? commonSize : reader.BigEndian(sizeBox->body + 12 + 4 * picture, 4);
                if (offset + size <= reader.size()) ++there;
                offset += size;
            }
        }
    }
    if (there < pictures)
        return "is cut short: " + std::to_string(there) + " of its " + std::to_string(pictures) +
               " pictures are there";
    return std::string();
}

} // namespace

std::string WhyNotPlayable(std::span<const std::byte> bytes) {
    const Reader reader(bytes);
    const auto top = reader.Boxes(0, bytes.size(), true);
    const bool mp4 = bytes.size() >= 8 && reader.BigEndian(4, 4) == 0x66747970; // "ftyp" first
    if (!mp4) return "is not a video of the MP4 family";
    if (!top) return "is cut short";
    const auto movie =
        std::find_if(top->begin(), top->end(), [](const Box& box) { return IsType(box, "moov"); });
    if (movie == top->end() || movie->cut) return "is cut short";
    const auto inside = reader.Boxes(movie->body, movie->end);
    if (!inside) return "is cut short";
    for (const Box& box : *inside) {
        if (!IsType(box, "trak")) continue;
        if (auto why = WhyNotPlayableTrack(reader, box)) return *why;
    }
    return "has no video stream";
}

std::string WhyNotPlayableFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "is read by no demuxer (No such file or directory)";
    const std::vector<char> content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return WhyNotPlayable(std::as_bytes(std::span<const char>(content)));
}

} // namespace Zelvane::Platform
