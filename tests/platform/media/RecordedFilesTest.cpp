// The files the writers make, the WAV writer and the MP4 recorder alike: a
// finished file is whole and in place, while a full disk, an abandoned recording
// or a writer that goes unfinished leave the file that was there as it was, and
// nothing beside it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/AudioSamples.h"
#include "platform/media/MediaException.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/WavFileWriter.h"
#include "platform/storage/TemporaryFolder.h"
#include "support/FileSizeLimit.h"

using namespace Zelvane::Platform;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// 1 / 0.04 gives the 25 pictures a second that the MP4 writer both announces and adds.
constexpr double kFrameSeconds = 0.04;

// One second of sound a call: a tone that a lossy encoder cannot squeeze to nothing.
std::vector<float> Tone(int second) {
    std::vector<float> samples;
    for (int i = 0; i < AudioFormat::kSampleRate; ++i) {
        // The angle counts on from the seconds before, so the tone of second 1 takes up where
        // second 0 stopped and the joined sound has no jump.
        const float value =
            0.4f * std::sin(static_cast<float>(second * AudioFormat::kSampleRate + i) * 0.05f);
        // Two floats for each moment, left then right. The right is the left negated, so the
        // channels differ.
        samples.insert(samples.end(), {value, -value});
    }
    return samples;
}

// What a writer is asked to do, whichever it is.
class Writer {
public:
    // The tests hold writers as unique_ptr<Writer>. Without a virtual destructor the real writer's
    // cleanup would not run when one goes unfinished.
    virtual ~Writer() = default;
    virtual void AddSecond(int second) = 0;
    virtual void Finish() = 0;
    virtual void Abandon() = 0;
};

class WavWriter final : public Writer {
public:
    explicit WavWriter(const std::string& path) : _writer(path) {}
    void AddSecond(int second) override { _writer.Write(Tone(second)); }
    void Finish() override { _writer.Finish(); }
    void Abandon() override { _writer.Abandon(); }

private:
    WavFileWriter _writer;
};

// Pictures of noise, the most an encoder can be made to write, with their sound.
class Mp4Writer final : public Writer {
public:
    static constexpr int kWidth = 160, kHeight = 120;
    // The last option is true here, where sound is added too, and false in the colour test, which
    // adds none.
    explicit Mp4Writer(const std::string& path)
        : _recorder({path, kWidth, kHeight, 1 / kFrameSeconds, true}) {
        _luma.resize(kWidth * kHeight);
        // One U and V pair serves a block of 2 by 2 pixels, so the plane has half as many bytes as
        // the luma: 9,600 against 19,200. 128 is no colour, which leaves grey noise.
        _chroma.resize(kWidth * kHeight / 2, 128);
    }
    void AddSecond(int second) override {
        for (int frame = 0; frame < static_cast<int>(1 / kFrameSeconds); ++frame) {
            // The remainder is 0 to 219, so the luma stays within 16 to 235, the limited range of
            // video.
            for (auto& byte : _luma) byte = static_cast<std::uint8_t>(_random() % 220 + 16);
            const YuvPicture picture{kWidth, kHeight, _luma.data(), kWidth, _chroma.data(), kWidth};
            // Times run on from one second to the next: the last picture of second 0 is at 0.96
            // and the first of second 1 at 1.0.
            _recorder.AddPicture(picture, second + frame * kFrameSeconds);
        }
        _recorder.AddSound(Tone(second));
    }
    void Finish() override { _recorder.Finish(); }
    void Abandon() override { _recorder.Abandon(); }

private:
    Mp4Recorder _recorder;
    std::vector<std::uint8_t> _luma, _chroma;
    // A fixed seed gives the same noise, and so the same load on the encoder, in every run.
    std::minstd_rand _random{7};
};

// One row for each writer: its name is also the file extension and the test's suffix, and the two
// functions make the writer and check its finished file.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<Writer>(const std::string&)> make;
    std::function<void(const std::string&)> expectSeconds2; // the file holds the two seconds written
};

// GoogleTest finds this by overload and shows the name when a test fails, in place of the raw
// bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

const Kind kKinds[] = {
    {"wav", [](const std::string& path) { return std::make_unique<WavWriter>(path); },
     [](const std::string& path) {
         // The WAV must give back exactly as many frames as went in; the MP4 below is only held to
         // two seconds within 0.05.
         EXPECT_EQ(DecodeAudioFile(path).frames(), 2u * AudioFormat::kSampleRate);
     }},
    {"mp4", [](const std::string& path) { return std::make_unique<Mp4Writer>(path); },
     [](const std::string& path) {
         VideoDecoder film(path);
         EXPECT_EQ(film.width(), Mp4Writer::kWidth);
         EXPECT_NEAR(film.length(), 2.0, 0.05);
         EXPECT_NEAR(double(DecodeAudioFile(path).frames()) / AudioFormat::kSampleRate, 2.0, 0.05);
     }},
};

class RecordedFilesTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        destination = (fs::path(folder.path()) / (std::string("out.") + GetParam().name)).string();
        // The stream is a temporary, closed at the end of the statement, so the old content is on
        // disk before a writer starts.
        std::ofstream(destination) << kOldContent;
    }
    std::string Contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A directory is listed in no set order, so the tests compare only the count or a single name.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Checks the content and the listing together: a leftover partial file beside an untouched
    // destination fails too.
    void ExpectOldFileAlone() const {
        EXPECT_EQ(Contents(destination), kOldContent);
        EXPECT_THAT(FolderNames(), ::testing::ElementsAre(fs::path(destination).filename().string()));
    }

    static constexpr const char* kOldContent = "a good file from an earlier run";
    TemporaryFolder folder{"zelvane-recorded-files"};
    std::string destination;
};

TEST_P(RecordedFilesTest, AFinishedFileReplacesTheOldOneWhole) {
    auto writer = GetParam().make(destination);
    writer->AddSecond(0);
    // Until finished, the destination holds the old file.
    EXPECT_EQ(Contents(destination), kOldContent);
    writer->AddSecond(1);
    writer->Finish();
    writer->Finish(); // once is enough
    GetParam().expectSeconds2(destination);
    EXPECT_EQ(FolderNames().size(), 1u);
}

TEST_P(RecordedFilesTest, AFullDiskFailsNamingTheFileAndKeepsTheOldOne) {
    // Stays empty when nothing is thrown, which tells a silent writer from one that failed.
    std::optional<std::string> failure;
    {
        // The limit holds only within this block, and the writer is destroyed inside the try, so
        // the folder is checked after its cleanup. The failure may come from making the writer,
        // adding or finishing; the test accepts each.
        const Zelvane::Testing::FileSizeLimit full(32 * 1024);
        try {
            auto writer = GetParam().make(destination);
            writer->AddSecond(0);
            writer->AddSecond(1);
            writer->Finish();
        } catch (const MediaException& error) {
            failure = error.what();
        }
    }
    ASSERT_TRUE(failure) << "the writer said nothing of the disk";
    EXPECT_THAT(*failure, HasSubstr(destination));
    ExpectOldFileAlone();
}

TEST_P(RecordedFilesTest, AnAbandonedOrUnfinishedFileLeavesTheOldOne) {
    {
        auto writer = GetParam().make(destination);
        writer->AddSecond(0);
        writer->Abandon();
        // Finish after Abandon must neither throw nor put a file in place.
        writer->Finish(); // nothing left to finish
    }
    ExpectOldFileAlone();
    {
        auto writer = GetParam().make(destination);
        writer->AddSecond(0);
    } // gone unfinished, as a run that failed midway leaves it
    ExpectOldFileAlone();
}

// Orange on the left half, sky blue on the right, given as RGBA rows or as the encoder's own YUV planes
// (BT.601, limited range: the same colours), play back in their colours.
TEST(Mp4RecorderPictures, PicturesGivenAsRgbaOrYuvPlayBackInTheirColours) {
    constexpr std::size_t kWidth = 64, kHeight = 48;
    struct Colour {
        int r, g, b, y, u, v;
    };
    constexpr Colour kOrange{240, 140, 40, 152, 69, 179}, kSky{80, 170, 230, 145, 168, 84};
    const TemporaryFolder folder{"zelvane-recorder-colours"};
    for (const bool rgba : {true, false}) {
        SCOPED_TRACE(rgba ? "RGBA" : "YUV");
        std::vector<std::uint8_t> pixels(kWidth * kHeight * 4), luma(kWidth * kHeight),
            chroma(kWidth * kHeight / 2);
        for (std::size_t y = 0; y < kHeight; ++y)
            for (std::size_t x = 0; x < kWidth; ++x) {
                const Colour& c = x < kWidth / 2 ? kOrange : kSky;
                std::uint8_t* at = &pixels[(y * kWidth + x) * 4];
                at[0] = std::uint8_t(c.r), at[1] = std::uint8_t(c.g), at[2] = std::uint8_t(c.b), at[3] = 255;
                luma[y * kWidth + x] = std::uint8_t(c.y);
                if (y % 2 == 0 && x % 2 == 0) {
                    // The pair for pixel x = 4, y = 2 starts at byte 2 / 2 * 64 + 4 = 68: half as
                    // many rows as the luma, each just as wide in bytes.
                    std::uint8_t* pair = &chroma[y / 2 * kWidth + x];
                    pair[0] = std::uint8_t(c.u), pair[1] = std::uint8_t(c.v);
                }
            }
        const std::string path = (fs::path(folder.path()) / (rgba ? "rgba.mp4" : "yuv.mp4")).string();
        Mp4Recorder recorder({path, int(kWidth), int(kHeight), 25, false});
        for (int frame = 0; frame < 10; ++frame) {
            if (rgba)
                recorder.AddPicture(pixels.data(), frame * 0.04);
            else
                recorder.AddPicture(
                    {int(kWidth), int(kHeight), luma.data(), int(kWidth), chroma.data(), int(kWidth)},
                    frame * 0.04);
        }
        recorder.Finish();
        VideoDecoder film(path);
        // With 0.04 seconds a picture, 0.2 is picture 5 of the ten.
        const VideoFrame& shown = film.FrameAt(0.2, false);
        // Columns 16 and 48 are the middles of the two halves, far from the edge at 32, where
        // shared chroma and compression blend the colours.
        for (const auto& [x, colour] :
             {std::pair{std::size_t{16}, kOrange}, std::pair{std::size_t{48}, kSky}}) {
            const std::uint8_t* at = &shown.rgba[(24 * kWidth + x) * 4];
            // Colour conversion and lossy coding both round, so each channel may be off by up to
            // 6.
            EXPECT_NEAR(at[0], colour.r, 6) << "x " << x;
            EXPECT_NEAR(at[1], colour.g, 6) << "x " << x;
            EXPECT_NEAR(at[2], colour.b, 6) << "x " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, RecordedFilesTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
