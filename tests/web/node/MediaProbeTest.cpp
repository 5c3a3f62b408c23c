// The browser build's video probe reads an MP4's structure: what it keeps and
// what it refuses must be what the desktop's demuxer keeps and refuses for the
// app's own videos, since the video cache keeps a download only when it is.

#include "platform/media/MediaProbe.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

Bytes Box(const char* type, const Bytes& body) {
    Bytes out;
    Put32(out, static_cast<std::uint32_t>(body.size() + 8));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Words(std::initializer_list<std::uint32_t> words) {
    Bytes out;
    for (const std::uint32_t word : words) Put32(out, word);
    return out;
}

// A movie of one track: its handler, its sample count and size, where its first chunk lies,
// and `media` bytes of picture data after the movie box.
Bytes Movie(const char* handler, std::uint32_t samples, std::uint32_t sampleSize, std::uint32_t media) {
    const Bytes description = Box("stsd", Join({Words({0, 1}), Box("avc1", Bytes(78, 0))}));
    const Bytes sizes = Box("stsz", Words({0, sampleSize, samples}));
    const Bytes head = Join({Box("ftyp", Words({0x69736f6d, 0x200})), Box("free", {})});
    Bytes movie;
    std::uint32_t offset = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const Bytes chunks = Box("stco", Words({0, 1, offset}));
        const Bytes table = Box("stbl", Join({description, sizes, chunks}));
        const Bytes hdlr = Box("hdlr", Join({Words({0, 0}), Bytes(handler, handler + 4), Bytes(12, 0)}));
        movie = Box("moov", Box("trak", Box("mdia", Join({hdlr, Box("minf", table)}))));
        offset = static_cast<std::uint32_t>(head.size() + movie.size() + 8);
    }
    return Join({head, movie, Box("mdat", Bytes(media, 0x5a))});
}

bool Openable(const Bytes& bytes) {
    return Zelvane::Platform::IsOpenableVideo(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path Videos() { return std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo/videos"; }

} // namespace

TEST(WebMediaProbe, KeepsThePacksVideosAndRefusesItsBrokenOne) {
    for (const char* name : {"bridge-lights.mp4", "calendar.mp4", "embankment-boats.mp4",
                             "embankment-dawn.mp4", "embankment-gulls.mp4"})
        EXPECT_TRUE(Zelvane::Platform::IsOpenableVideoFile((Videos() / name).string())) << name;
    EXPECT_FALSE(Zelvane::Platform::IsOpenableVideoFile((Videos() / "bridge-rain.mp4").string()));
    EXPECT_FALSE(Zelvane::Platform::IsOpenableVideoFile((Videos() / "missing.mp4").string()));
}

TEST(WebMediaProbe, RefusesADownloadCutBeforeItsFirstPicture) {
    const Bytes whole = Read(Videos() / "embankment-dawn.mp4");
    ASSERT_TRUE(Openable(whole));
    // The movie box comes first (faststart): cut right after it, no picture is there.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 3));
    EXPECT_FALSE(Openable(cut));
    EXPECT_FALSE(Openable(Bytes(whole.begin(), whole.begin() + 100)));
}

struct MovieCase {
    const char* what;
    Bytes bytes;
    bool openable;
};

TEST(WebMediaProbe, ReadsTheMoviesStructure) {
    const MovieCase cases[] = {
        {"a video track with its first picture", Movie("vide", 3, 40, 120), true},
        {"a sound track only", Movie("soun", 3, 40, 120), false},
        {"a video track without samples", Movie("vide", 0, 40, 120), false},
        {"a first picture past the end", Movie("vide", 3, 40, 10), false},
        {"no movie box", Join({Box("ftyp", Words({0x69736f6d, 0x200})), Box("mdat", Bytes(64, 1))}), false},
        {"a box longer than the file", Join({Box("ftyp", Words({0})), Words({4096, 0x6d6f6f76})}), false},
        {"nothing", {}, false},
    };
    for (const MovieCase& movie : cases) EXPECT_EQ(Openable(movie.bytes), movie.openable) << movie.what;
}
