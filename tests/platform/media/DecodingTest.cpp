// Real decoding: pictures at the engine's time, as the ffmpeg command extracts
// them; looping, restarting, pausing; files that are no video.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MediaException.h"
#include "platform/media/MediaProbe.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoFrames.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Image.h"

using namespace Zelvane::Platform;
using ::testing::HasSubstr;

namespace {

std::string Source(const std::string& relative) { return std::string(ZELVANE_SOURCE_DIR) + "/" + relative; }

const std::string kFragment = Source("content/demo/videos/embankment-dawn.mp4"); // 25 fps, 4 s, 320x240
const std::string kColours = Source("tests/fixtures/media/colours.mp4"); // 10 fps: red, green, blue 1 s each
// The same with its index first, as a download streams: every cut leaves the index whole.
const std::string kCountedColours = Source("tests/fixtures/media/colours-index-first.mp4");
const std::string kTooWide = Source("tests/fixtures/media/wide.mp4"); // 4112x16

// Mean absolute difference per channel (0..255) between a decoded frame and an image file's pixels.
double MeanDifference(const VideoFrame& frame, const Render::Image& image) {
    EXPECT_EQ(frame.width, image.width);
    EXPECT_EQ(frame.height, image.height);
    if (frame.rgba.size() != image.rgba.size()) return 255;
    double total = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            total += std::abs(int(frame.rgba[i + c]) - int(image.rgba[i + c]));
    const std::size_t samples = frame.rgba.size() / 4 * 3; // red, green and blue of each pixel
    return total / static_cast<double>(samples);
}

// The share of pixels where some channel differs by more than `by`.
double ShareDiffering(const VideoFrame& frame, const Render::Image& image, int by) {
    if (frame.rgba.size() != image.rgba.size()) return 1;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(frame.rgba[i + c]) - int(image.rgba[i + c])) > by) {
                ++differing;
                break;
            }
    const std::size_t pixels = frame.rgba.size() / 4;
    return static_cast<double>(differing) / static_cast<double>(pixels);
}

// The colour in the middle of a frame, as 'r', 'g', 'b' for the colours clip.
char Colour(const VideoFrame& frame) {
    const std::size_t at = (static_cast<std::size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4;
    const int r = frame.rgba[at], g = frame.rgba[at + 1], b = frame.rgba[at + 2];
    if (r > 200 && g < 60 && b < 60) return 'r';
    if (g > 200 && r < 60 && b < 60) return 'g';
    if (b > 200 && r < 60 && g < 60) return 'b';
    return '?';
}

TEST(VideoDecoder, FramesMatchWhatTheFfmpegCommandExtracts) {
    VideoDecoder decoder(kFragment);
    EXPECT_EQ(decoder.width(), 320);
    EXPECT_EQ(decoder.height(), 240);
    EXPECT_NEAR(decoder.length(), 4.0, 0.05);
    // A time within a picture's 40 ms shows that picture; asked for in order and out of it.
    for (const int index : {37, 99, 0, 37}) {
        const double seconds = index / 25.0 + 0.01;
        const Render::Image expected = Render::LoadImageFile(
            Source("tests/fixtures/media/embankment-dawn-frame-" + std::to_string(index) + ".png"));
        // Both convert YUV to RGB through swscale; small rounding differences are all that may differ.
        const VideoFrame& decoded = decoder.FrameAt(seconds, false);
        EXPECT_LT(MeanDifference(decoded, expected), 1.5) << "frame " << index;
        EXPECT_LT(ShareDiffering(decoded, expected, 24), 0.001) << "frame " << index;
    }
    // The measures tell pictures apart: by frame 37 the sun's path sparkles and the
    // windows shine, far from where the fragment starts, on the printed picture.
    const Render::Image first =
        Render::LoadImageFile(Source("tests/fixtures/media/embankment-dawn-frame-0.png"));
    EXPECT_GT(ShareDiffering(decoder.FrameAt(37 / 25.0 + 0.01, false), first, 24), 0.01);
}

TEST(VideoDecoder, LoopsOverItsLengthOrHoldsTheLastPicture) {
    VideoDecoder decoder(kColours);
    struct Case {
        double seconds;
        bool loop;
        char colour;
    };
    for (const Case& c : std::vector<Case>{{0, false, 'r'},
                                           {0.95, false, 'r'},
                                           {1.05, false, 'g'},
                                           {2.5, false, 'b'},
                                           {7, false, 'b'},   // held at the end
                                           {3.2, true, 'r'},  // wrapped: 0.2 s
                                           {4.5, true, 'g'},  // 1.5 s
                                           {-1, true, 'r'},   // before the start: the first picture
                                           {0.5, true, 'r'}}) // back again: rewinds
        EXPECT_EQ(Colour(decoder.FrameAt(c.seconds, c.loop)), c.colour)
            << c.seconds << (c.loop ? " looping" : "");
}

TEST(VideoDecoder, SerialChangesOnlyWithThePicture) {
    VideoDecoder decoder(kColours);
    const std::uint64_t first = decoder.FrameAt(0.01, false).serial;
    EXPECT_EQ(decoder.FrameAt(0.05, false).serial, first); // the same 100 ms picture
    EXPECT_NE(decoder.FrameAt(0.15, false).serial, first);
}

struct Garbage {
    const char* name;
    std::string bytes;
};

std::vector<Garbage> Garbages() {
    std::string random(3000, '\0');
    unsigned seed = 7;
    for (char& c : random) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    return {{"empty", ""},
            {"an HTML error page",
             "<!DOCTYPE html><html><body><h1>404 Not Found</h1></body></html>" + std::string(1200, ' ')},
            {"random bytes", "ZELVANE-FRAGMENT x\n" + random},
            {"the first kilobyte of a real video", [] {
                 std::ifstream file(kFragment, std::ios::binary);
                 std::string head(1024, '\0');
                 file.read(head.data(), 1024);
                 return head;
             }()}};
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Why the probe refuses `bytes`, in memory and written to a file; the two must agree.
std::string WhyNot(const std::string& bytes) {
    const std::string inMemory = WhyNotPlayable(std::as_bytes(std::span(bytes)));
    const auto path =
        std::filesystem::temp_directory_path() /
        ("zelvane-probed:" + std::to_string(::getpid()) + ".mp4"); // no protocol "zelvane-probed"
    std::ofstream(path, std::ios::binary) << bytes;
    std::string onDisk = WhyNotPlayableFile(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(inMemory, onDisk);
    return onDisk;
}

TEST(MediaProbe, TellsVideosFromBytesThatAreNone) {
    EXPECT_EQ(WhyNot(FileBytes(kFragment)), "");
    EXPECT_EQ(WhyNotPlayableFile(kFragment), "");
    for (const Garbage& garbage : Garbages()) EXPECT_NE(WhyNot(garbage.bytes), "") << garbage.name;
}

// What a server may answer instead of a fragment: each is refused, with its reason.
TEST(MediaProbe, OnlyAWholeVideoOfTheMp4FamilyThatDecodesAFirstPictureIsPlayable) {
    const std::string whole = FileBytes(kCountedColours);
    ASSERT_EQ(WhyNot(whole), "");
    // A playlist would have the demuxer open the files it names, here a good local video.
    EXPECT_EQ(
        WhyNot("#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4.0,\nfile://" + kFragment + "\n#EXT-X-ENDLIST\n"),
        "is not a video of the MP4 family");
    EXPECT_EQ(WhyNot("ffconcat version 1.0\nfile '" + kFragment + "'\n"), "is not a video of the MP4 family");
    // Cut anywhere, at the end of a picture or within one, it is no whole video.
    for (std::size_t length = 1; length < whole.size(); ++length)
        EXPECT_NE(WhyNot(whole.substr(0, length)), "") << length << " of " << whole.size() << " bytes";
    EXPECT_EQ(WhyNot(whole.substr(0, whole.size() - 13)), "is cut short: 29 of its 30 pictures are there");
    // Its index and packets whole, its pictures noise: nothing decodes.
    std::string noise = whole;
    const std::size_t pictures = noise.find("mdat") + 4;
    for (std::size_t i = pictures; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7);
    EXPECT_EQ(WhyNot(noise), "has no picture a decoder can make");
    EXPECT_EQ(WhyNot(FileBytes(kTooWide)),
              "is 4112x16 pixels, more than a video may be (4096 pixels a side, 9.4 megapixels)");
}

TEST(VideoDecoder, AVideoTooLargeIsRefusedAndOneLargerThanTheScreenShowsIsScaledDown) {
    try {
        VideoDecoder decoder(kTooWide);
        FAIL() << "opened";
    } catch (const MediaException& error) {
        EXPECT_EQ(std::string(error.what()), kTooWide + ": is 4112x16 pixels, more than a video may be (4096 "
                                                        "pixels a side, 9.4 megapixels)");
    }
    VideoDecoder broad(Source("tests/fixtures/media/broad.mp4")); // 2600x40
    EXPECT_EQ(broad.width(), 2048);
    EXPECT_EQ(broad.height(), 32);
    const VideoFrame& frame = broad.FrameAt(0, false);
    EXPECT_EQ(frame.rgba.size(), 2048u * 32 * 4);
}

// The demuxers of the MP4 family only, whatever the file's name says.
TEST(VideoDecoder, AFileOfAnotherFormatIsRefusedEvenWhenFfmpegReadsIt) {
    const auto path =
        std::filesystem::temp_directory_path() / ("zelvane-list-" + std::to_string(::getpid()) + ".mp4");
    std::ofstream(path) << "ffconcat version 1.0\nfile '" << kFragment << "'\n";
    try {
        VideoDecoder decoder(path.string());
        FAIL() << "opened";
    } catch (const MediaException& error) {
        EXPECT_EQ(std::string(error.what()), path.string() + ": cannot open: not a video of the MP4 family");
    }
    std::filesystem::remove(path);
}

// A colon in a file's name is no protocol, for the recorder as for the decoder.
TEST(VideoDecoder, AFileWhoseNameHoldsAColonIsRecordedAndReadBack) {
    const auto path =
        std::filesystem::temp_directory_path() / ("clip:" + std::to_string(::getpid()) + ".mp4");
    {
        Mp4Recorder recorder({path.string(), 64, 48, 10, false});
        const std::vector<std::uint8_t> red = [] {
            std::vector<std::uint8_t> rgba;
            for (int i = 0; i < 64 * 48; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
            return rgba;
        }();
        for (int i = 0; i < 3; ++i) recorder.AddPicture(red.data(), i / 10.0);
        recorder.Finish();
    }
    VideoDecoder decoder(path.string());
    EXPECT_EQ(Colour(decoder.FrameAt(0, false)), 'r');
    std::filesystem::remove(path);
}

TEST(VideoDecoder, AFileThatIsNoVideoFailsNamingIt) {
    const auto path = std::filesystem::temp_directory_path() / "zelvane-not-a-video.mp4";
    std::ofstream(path) << Garbages()[2].bytes;
    try {
        VideoDecoder decoder(path.string());
        FAIL() << "opened";
    } catch (const MediaException& error) {
        EXPECT_THAT(error.what(), HasSubstr(path.string()));
    }
    std::filesystem::remove(path);
}

struct PlayerTest : ::testing::Test {
    PlayerTest() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
        player.setUrl(kColours);
    }
    char Shown() {
        const VideoFrame* frame = engine.GetService<VideoFrames>().CurrentFrame(player);
        return frame ? Colour(*frame) : '-';
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05)); ++i) engine.Tick(0.05f);
    }
    Engine engine;
    std::vector<LogEntry> log;
    VideoPlayer& player = engine.scene().CreateObject("Surface").AddComponent<VideoPlayer>();
};

TEST_F(PlayerTest, PicturesFollowTheEnginesTimeThroughPlayPauseStopAndRestart) {
    player.isLooping = false;
    EXPECT_EQ(Shown(), 'r'); // prepared or not, the first picture
    player.Play();
    Run(1.2);
    EXPECT_EQ(Shown(), 'g');
    player.Pause();
    Run(1.0);
    EXPECT_EQ(Shown(), 'g'); // paused: time stands
    player.Play();
    Run(1.0);
    EXPECT_EQ(Shown(), 'b'); // went on from 1.2 s
    player.Stop();
    EXPECT_EQ(Shown(), 'r');
    player.Play();
    Run(0.5);
    EXPECT_EQ(Shown(), 'r'); // from the start again
    player.setUrl(kColours); // a new source starts over even while playing
    Run(1.2);
    EXPECT_EQ(Shown(), 'g');
    player.isLooping = true;
    Run(2.5); // 3.7 s: looped to 0.7 s
    EXPECT_EQ(Shown(), 'r');
}

TEST_F(PlayerTest, AFileThatCannotBeOpenedShowsNothingAndIsReportedOnce) {
    player.setUrl(Source("content/demo/videos/bridge-rain.mp4"));
    player.Play();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(), '-');
        engine.Tick(0.1f);
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0].message, HasSubstr("bridge-rain.mp4"));
}

// Whether anything draws must not change what a run logs: the file fails as the player
// is given it, and FFmpeg's own words go to the engine log, never to the terminal.
TEST_F(PlayerTest, ASourceThatCannotPlayFailsWhenGivenNotWhenDrawnAndFfmpegSpeaksInTheLog) {
    const auto damaged = std::filesystem::temp_directory_path() / "zelvane-damaged-fragment.mp4";
    {
        // The first 4 KB of a fragment: a header that promises pictures whose bytes are gone.
        std::ifstream whole(kFragment, std::ios::binary);
        std::string head(4000, '\0');
        whole.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(damaged, std::ios::binary) << head;
    }
    log.clear();
    ::testing::internal::CaptureStderr();
    player.setUrl(damaged.string());
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    std::filesystem::remove(damaged);

    EXPECT_EQ(terminal, "");
    const auto errors = std::count_if(log.begin(), log.end(), [&](const LogEntry& entry) {
        return entry.level == LogLevel::Error && entry.message.find(damaged.string()) != std::string::npos;
    });
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LogEntry& entry) {
        return entry.level == LogLevel::Info && entry.context == "FFmpeg";
    }));
    const std::size_t logged = log.size();
    EXPECT_EQ(Shown(), '-');
    EXPECT_EQ(log.size(), logged); // drawing adds nothing
}

} // namespace
