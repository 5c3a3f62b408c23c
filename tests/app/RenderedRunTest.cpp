// Runs that are drawn and heard: key frames of the first launch against
// reference images, a recording and its sound, and the timeline, which drawing
// must leave exactly as it is.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cli/RunCommand.h"
#include "platform/media/AudioSamples.h"
#include "platform/media/VideoDecoder.h"
#include "platform/render/Image.h"
#include "support/FileSizeLimit.h"
#include "support/RenderTesting.h"

using namespace Zelvane;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code;
    std::string out, err;
};

RunResult Zelvane(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = App::RunCommand(arguments, out, err);
    return {code, out.str(), err.str()};
}

struct RenderedRunTest : ::testing::Test {
    void SetUp() override {
        ZELVANE_SKIP_WITHOUT_RENDERING();
        folder = fs::temp_directory_path() / ("zelvane-rendered-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    std::string In(const std::string& name) const { return (folder / name).string(); }
    fs::path folder;
};

TEST_F(RenderedRunTest, KeyFramesOfTheFirstLaunchLookAsTheyShould) {
    const RunResult run =
        Zelvane({Testing::Fixture("render/key-frames.scn"), "--snapshots", In("frames"), "--quiet"});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* name : {"ring-half", "onboarding-page-2", "panel-up", "surface-half-dissolved"}) {
        const std::string file = In(std::string("frames/") + name + ".png");
        ASSERT_TRUE(fs::exists(file)) << file;
        const Platform::Render::Image frame = Platform::Render::LoadImageFile(file);
        EXPECT_EQ(frame.width, 540); // the default screen at the scale the scene controller sets
        EXPECT_EQ(frame.height, 960);
        EXPECT_TRUE(Testing::MatchesReference(frame, name));
    }
}

// Root mean square of the left channel over each window of `seconds`.
std::vector<double> Loudness(const Platform::AudioSamples& sound, double seconds) {
    const auto window = static_cast<std::size_t>(seconds * Platform::AudioFormat::kSampleRate);
    std::vector<double> levels;
    for (std::size_t start = 0; start + window <= sound.frames(); start += window) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i) {
            const double value = sound.interleaved[i * Platform::AudioFormat::kChannels];
            sum += value * value;
        }
        levels.push_back(std::sqrt(sum / double(window)));
    }
    return levels;
}

TEST_F(RenderedRunTest, ARecordingShowsAndPlaysTheRunAndLeavesItsTimelineAsItIs) {
    const std::string scenario = Testing::Fixture("render/recorded.scn");
    const RunResult plain = Zelvane({scenario, "--json"});
    const RunResult recorded = Zelvane({scenario, "--json", "--record", In("run.mp4"), "--audio-out",
                                        In("run.wav"), "--snapshots", In("frames")});
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    // Line by line, but for what every run draws anew: the temporary data folder and the embedded server's
    // port.
    const auto lines = [](const std::string& text) {
        static const std::regex anew("zelvane-data-[A-Za-z0-9]+|127\\.0\\.0\\.1:[0-9]+");
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) found.push_back(std::regex_replace(line, anew, "*"));
        return found;
    };
    const std::vector<std::string> expected = lines(plain.out), actual = lines(recorded.out);
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
    ASSERT_EQ(actual.size(), expected.size());

    // 2 s at 25 frames per second, at the render size; the last picture is the screen at the end.
    Platform::VideoDecoder film(In("run.mp4"));
    EXPECT_EQ(film.width(), 540);
    EXPECT_EQ(film.height(), 960);
    EXPECT_NEAR(film.length(), 2.04, 0.05);
    const Platform::VideoFrame& last = film.FrameAt(film.length(), false);
    const Platform::Render::Image end = Platform::Render::LoadImageFile(In("frames/end.png"));
    ASSERT_EQ(last.rgba.size(), end.rgba.size());
    double difference = 0;
    for (std::size_t i = 0; i < end.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            difference += std::abs(int(last.rgba[i + c]) - int(end.rgba[i + c]));
    EXPECT_LT(difference / (double(end.rgba.size()) / 4 * 3), 4.0); // what H.264 loses, no more

    // The track fades in over its first 1.5 s, then stops; the recording carries the same sound.
    for (const std::string& file : {In("run.wav"), In("run.mp4")}) {
        const std::vector<double> level = Loudness(Platform::DecodeAudioFile(file), 0.25);
        ASSERT_GE(level.size(), 7u) << file;
        EXPECT_LT(level[0], level[2]) << file;
        EXPECT_LT(level[2], level[5]) << file;
        EXPECT_GT(level[5], 0.05) << file;
        EXPECT_LT(level.back(), 0.005) << file;
    }
}

// A fragment damaged in the cache: the run says so in the same frame, and --strict
// fails it, whether or not it draws.
TEST_F(RenderedRunTest, ADamagedFragmentInTheCacheFailsTheSameWayDrawnOrNot) {
    // Two data folders alike, as the first run's settings would change the second's launch.
    for (const char* data : {"plain", "drawn"}) {
        const fs::path cache = folder / data / "Video";
        fs::create_directories(cache);
        for (const char* name : {"embankment-dawn.mp4", "embankment-boats.mp4"})
            fs::copy_file(fs::path(ZELVANE_SOURCE_DIR) / "content/demo/videos" / name, cache / name);
        std::ifstream whole(fs::path(ZELVANE_SOURCE_DIR) / "content/demo/videos/embankment-gulls.mp4",
                            std::ios::binary);
        std::string head(4000, '\0');
        whole.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(cache / "embankment-gulls.mp4", std::ios::binary) << head;
    }
    const std::string scenario = In("damaged.scn");
    std::ofstream(scenario) << "start 1\nframes 2\ncall Onboarding CustomSlider.hide\n"
                               "track added page-01-embankment Tracking at 0 0 0.5\nwait 1\nsnapshot shown\n";
    const RunResult plain = Zelvane({scenario, "--json", "--strict", "--data-dir", In("plain")});
    const RunResult snapshots =
        Zelvane({scenario, "--json", "--strict", "--data-dir", In("drawn"), "--snapshots", In("frames")});

    EXPECT_EQ(plain.code, 1);
    EXPECT_EQ(snapshots.code, plain.code);
    EXPECT_EQ(snapshots.err, plain.err);
    EXPECT_THAT(plain.err, HasSubstr("--strict: the log has 0 warnings and 1 error"));
    // Line by line, but for the header's folder and port and the snapshot line, which names its file when
    // drawn.
    const auto lines = [](const std::string& out) {
        std::vector<std::string> kept;
        std::istringstream in(out.substr(out.find('\n') + 1));
        for (std::string line; std::getline(in, line);)
            if (line.find("\"event\":\"snapshot\"") == std::string::npos) kept.push_back(line);
        return kept;
    };
    const std::vector<std::string> expected = lines(plain.out), actual = lines(snapshots.out);
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 2;
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_THAT(plain.out, HasSubstr("embankment-gulls.mp4: "));
}

TEST_F(RenderedRunTest, AFileThatCannotBeWrittenFailsTheRunNamingIt) {
    const RunResult run = Zelvane(
        {Testing::Fixture("render/recorded.scn"), "--quiet", "--record", "/nonexistent-folder/run.mp4"});
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, HasSubstr("/nonexistent-folder/run.mp4"));
}

// A full disk met by each output in turn: the run fails naming the file, and the file an earlier run left
// there stays as it was, with nothing left beside it.
TEST_F(RenderedRunTest, AFullDiskFailsTheRunNamingTheFileAndKeepsTheOneThere) {
    for (const char* option : {"--record", "--audio-out"}) {
        SCOPED_TRACE(option);
        const std::string file =
            In(std::string("kept") + (option == std::string("--record") ? ".mp4" : ".wav"));
        std::ofstream(file) << "a good file from an earlier run";
        RunResult run{};
        {
            const Testing::FileSizeLimit full(16 * 1024); // the two seconds' film is some 40 KB
            run = Zelvane({Testing::Fixture("render/recorded.scn"), "--quiet", option, file});
        }
        EXPECT_EQ(run.code, 1);
        EXPECT_THAT(run.err, HasSubstr(file));
        std::ifstream in(file);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "a good file from an earlier run");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names.size(), 1u) << ::testing::PrintToString(names);
        fs::remove(file);
    }
}

} // namespace
