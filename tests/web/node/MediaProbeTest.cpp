// The browser build's video probe reads an MP4's structure: what it keeps and
// what it refuses must be what the desktop's probe keeps and refuses for the
// app's own videos, in its words, since the video cache keeps a download only
// when it is a whole video.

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

// A movie of one track: its handler and kind of pictures, their count and size, all in one
// chunk, and `media` bytes of picture data after the movie box.
Bytes Movie(const char* handler, std::uint32_t samples, std::uint32_t sampleSize, std::uint32_t media,
            const char* kind = "avc1") {
    const Bytes description = Box("stsd", Join({Words({0, 1}), Box(kind, Bytes(78, 0))}));
    const Bytes sizes = Box("stsz", Words({0, sampleSize, samples}));
    const Bytes runs = Box("stsc", Words({0, 1, 1, samples, 1}));
    const Bytes head = Join({Box("ftyp", Words({0x69736f6d, 0x200})), Box("free", {})});
    Bytes movie;
    std::uint32_t offset = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const Bytes chunks = Box("stco", Words({0, 1, offset}));
        const Bytes table = Box("stbl", Join({description, sizes, runs, chunks}));
        const Bytes hdlr = Box("hdlr", Join({Words({0, 0}), Bytes(handler, handler + 4), Bytes(12, 0)}));
        movie = Box("moov", Box("trak", Box("mdia", Join({hdlr, Box("minf", table)}))));
        offset = static_cast<std::uint32_t>(head.size() + movie.size() + 8);
    }
    return Join({head, movie, Box("mdat", Bytes(media, 0x5a))});
}

std::string WhyNot(const Bytes& bytes) {
    return Zelvane::Platform::WhyNotPlayable(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path Videos() { return std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo/videos"; }

} // namespace

TEST(WebMediaProbe, KeepsThePacksVideosAndRefusesItsBrokenOne) {
    using Zelvane::Platform::WhyNotPlayableFile;
    for (const char* name : {"bridge-lights.mp4", "calendar.mp4", "embankment-boats.mp4",
                             "embankment-dawn.mp4", "embankment-gulls.mp4"})
        EXPECT_EQ(WhyNotPlayableFile((Videos() / name).string()), "") << name;
    EXPECT_EQ(WhyNotPlayableFile((Videos() / "bridge-rain.mp4").string()),
              "is not a video of the MP4 family");
    EXPECT_NE(WhyNotPlayableFile((Videos() / "missing.mp4").string()), "");
}

TEST(WebMediaProbe, RefusesADownloadCutShort) {
    const Bytes whole = Read(Videos() / "embankment-dawn.mp4");
    ASSERT_EQ(WhyNot(whole), "");
    // The movie box comes first (faststart): cut after it, only some of the pictures are there.
    const std::string half =
        WhyNot(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
    EXPECT_TRUE(half.starts_with("is cut short: ")) << half;
    EXPECT_TRUE(half.ends_with(" of its 100 pictures are there")) << half;
    EXPECT_EQ(WhyNot(Bytes(whole.begin(), whole.begin() + 100)), "is cut short");
}

struct MovieCase {
    const char* what;
    Bytes bytes;
    std::string why;
};

TEST(WebMediaProbe, ReadsTheMoviesStructure) {
    const MovieCase cases[] = {
        {"a video track with its pictures", Movie("vide", 3, 40, 120), ""},
        {"a sound track only", Movie("soun", 3, 40, 120), "has no video stream"},
        {"pictures no browser plays", Movie("vide", 3, 40, 120, "ap4h"), "has no decoder for ap4h"},
        {"a video track without pictures", Movie("vide", 0, 40, 120), "has no picture a decoder can make"},
        {"the last picture past the end", Movie("vide", 3, 40, 100),
         "is cut short: 2 of its 3 pictures are there"},
        {"no movie box", Join({Box("ftyp", Words({0x69736f6d, 0x200})), Box("mdat", Bytes(64, 1))}),
         "is cut short"},
        {"a box longer than the file", Join({Box("ftyp", Words({0})), Words({4096, 0x6d6f6f76})}),
         "is cut short"},
        {"no MP4 at all", Bytes(64, 7), "is not a video of the MP4 family"},
        {"nothing", {}, "is not a video of the MP4 family"},
    };
    for (const MovieCase& movie : cases) EXPECT_EQ(WhyNot(movie.bytes), movie.why) << movie.what;
}
