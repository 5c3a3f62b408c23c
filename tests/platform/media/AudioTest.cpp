// Sound: WAV files written and read back, and the mixer summing the playing
// sources at their volumes over the engine's real time.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSamples.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MediaException.h"
#include "platform/media/WavFileWriter.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr int kRate = AudioFormat::kSampleRate;

// Only builds the path. The process id keeps test runs going on at the same time from using each
// other's files.
std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("zelvane-audio-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// A clip of `seconds` at a constant level on both channels.
std::string WriteLevel(const std::string& name, float level, double seconds) {
    std::string path = TempFile(name);
    WavFileWriter writer(path);
    // The length is cut to whole frames before it is multiplied by the channels, so the samples
    // stay paired: 0.25 s gives 12000 frames and, for two channels, 24000 values.
    writer.Write(
        std::vector<float>(static_cast<std::size_t>(seconds * kRate) * AudioFormat::kChannels, level));
    // Finished before the path is returned, so that callers get a complete file.
    writer.Finish();
    return path;
}

TEST(WavFile, WhatIsWrittenReadsBackAtTheMixersRate) {
    const std::string path = TempFile("tone.wav");
    std::vector<float> tone;
    // Half a second of a 440 Hz sine at half of full level, the same on both channels.
    for (int i = 0; i < kRate / 2; ++i) {
        const float value = 0.5f * std::sin(2 * 3.14159265f * 440 * static_cast<float>(i) / kRate);
        tone.insert(tone.end(), {value, value});
    }
    WavFileWriter writer(path);
    writer.Write(tone);
    writer.Finish();
    const AudioSamples read = DecodeAudioFile(path);
    // A frame is one sample for each channel, hence half the number of values. The test must stop
    // here on a mismatch, because the loop below uses the tone's indices on the samples read.
    ASSERT_EQ(read.frames(), tone.size() / 2);
    double error = 0;
    for (std::size_t i = 0; i < tone.size(); ++i)
        error = std::max(error, double(std::abs(read.interleaved[i] - tone[i])));
    // One 16-bit step is 1/32768, so this allows an error of about two steps.
    EXPECT_LT(error, 1.0 / 16000); // 16-bit quantisation only
    std::filesystem::remove(path);
}

TEST(WavFile, AFileThatCannotBeMadeOrReadNamesItself) {
    EXPECT_THROW(WavFileWriter("/nonexistent-folder/out.wav"), MediaException);
    try {
        DecodeAudioFile("/nonexistent-folder/in.wav");
        FAIL();
    } catch (const MediaException& error) {
        EXPECT_THAT(error.what(), HasSubstr("/nonexistent-folder/in.wav"));
    }
}

// A WAV file of 8-bit mono sound at 8 kHz (the smallest file for a long sound), `seconds` of silence.
std::string WriteLongSilence(const std::string& name, int seconds) {
    std::string path = TempFile(name);
    // One byte a sample and one channel make 8000 bytes a second, so eleven minutes take about 5.3
    // MB on disk.
    const std::uint32_t rate = 8000, bytes = rate * static_cast<std::uint32_t>(seconds);
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian. Shifting out the lowest byte first gives that order on any
    // machine.
    const auto put32 = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(value >> (8 * i)));
    };
    const auto put16 = [&](std::uint16_t value) {
        out.put(static_cast<char>(value));
        out.put(static_cast<char>(value >> 8));
    };
    out << "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk with its
    // header, 8 for the data chunk's header, then the samples.
    put32(36 + bytes);
    out << "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    // One channel. With 8 bits a sample a frame is a single byte, so the sample rate and the byte
    // rate that follow are the same number and the block size is 1.
    put16(1);
    put32(rate);
    put32(rate);
    put16(1);
    put16(8);
    out << "data";
    put32(bytes);
    // 8-bit WAV samples are unsigned, so silence is the middle value 0x80. Zeros would be the
    // lowest level.
    const std::string second(rate, '\x80');
    for (int i = 0; i < seconds; ++i) out << second;
    return path;
}

TEST(WavFile, AClipLongerThanTheLongestPlayedIsRefusedNamingItsLength) {
    const std::string path = WriteLevel("two-seconds.wav", 0.5f, 2);
    EXPECT_EQ(DecodeAudioFile(path, 2.5).seconds(), 2.0);
    try {
        DecodeAudioFile(path, 1.5);
        FAIL() << "decoded";
    } catch (const MediaException& error) {
        EXPECT_EQ(std::string(error.what()), path + ": lasts longer than 1.5 s, the longest clip played");
    }
    std::filesystem::remove(path);
}

struct MixerTest : ::testing::Test {
    MixerTest() { engine.log().setEchoToStderr(false); }
    // The fixture is destroyed even when a fatal assertion ends the test early, so listed files
    // are removed then too.
    ~MixerTest() override {
        for (const auto& path : files) std::filesystem::remove(path);
    }
    // Makes a clip file of constant level and an object that can play it, without starting it. At
    // a constant level, a mixed sample is simply the sum of level times volume over the sources
    // playing.
    AudioSource& Source(const std::string& name, float level, double seconds) {
        files.push_back(WriteLevel(name + ".wav", level, seconds));
        auto& source = engine.scene().CreateObject(name).AddComponent<AudioSource>();
        source.setClip(
            std::make_shared<AudioClip>(AudioClip{name, files.back(), static_cast<float>(seconds)}));
        return source;
    }
    // Ticks one frame and mixes it; the left channel's samples.
    std::vector<float> Frame(float seconds = 0.1f) {
        engine.Tick(seconds);
        // The mixer returns the sound for the time that has passed, so the tick must come first:
        // 0.1 s gives 4800 frames.
        const auto block = mixer.MixUntilNow();
        std::vector<float> left;
        // The block holds left and right samples in turn, so every second value is the left
        // channel.
        for (std::size_t i = 0; i < block.size(); i += 2) left.push_back(block[i]);
        return left;
    }
    Engine engine;
    // Declared after the engine because it is initialised from it, and members are built in the
    // order of declaration.
    AudioMixer& mixer = engine.GetService<AudioMixer>();
    std::vector<std::string> files;
};

TEST_F(MixerTest, PlayingSourcesAreSummedAtTheirVolumesAndStopWhenTheirClipEnds) {
    AudioSource& a = Source("a", 0.25f, 10);
    AudioSource& b = Source("b", 0.5f, 0.3);
    Frame();
    EXPECT_THAT(Frame(), ::testing::Each(0.0f)); // nothing plays yet
    a.Play();
    b.Play();
    b.setVolume(0.5f);
    const auto first = Frame();
    ASSERT_EQ(first.size(), 4800u); // 0.1 s at 48 kHz
    // Both sources add 0.25: a at full volume, b as 0.5 times its volume of 0.5. The last sample
    // is compared because a volume change reaches its target only at the end of a block.
    EXPECT_NEAR(first.back(), 0.25f + 0.25f, 1e-3);
    Frame();
    Frame();
    EXPECT_NEAR(Frame().back(), 0.25f, 1e-3); // b's 0.3 s are over
    a.Stop();
    EXPECT_THAT(Frame(), ::testing::Each(0.0f));
}

TEST_F(MixerTest, VolumeChangesAreRampedOverTheFrameAndLoopsWrap) {
    AudioSource& a = Source("a", 0.5f, 0.25);
    a.loop = true;
    a.Play();
    Frame();
    a.setVolume(0);
    // The volume falls from 1 to 0 across this block, so the level of 0.5 is 0.25 halfway through
    // and about 0 at the end.
    const auto ramp = Frame();
    EXPECT_NEAR(ramp.front(), 0.5f, 1e-3);
    EXPECT_NEAR(ramp[ramp.size() / 2], 0.25f, 2e-3);
    EXPECT_NEAR(ramp.back(), 0, 1e-3);
    a.setVolume(1);
    // Lets the ramp back to full volume finish. Playback is then at 0.3 s, and the five frames
    // below carry it to 0.8 s, past the clip's end at 0.5 and 0.75 s.
    Frame();
    // Looping past its quarter second, the clip is still heard.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Frame().back(), 0.5f, 1e-3) << i;
}

TEST_F(MixerTest, LoudSumsAreClippedAndUnreadableClipsAreReportedOnceAndSkipped) {
    std::vector<std::string> log;
    // Subscribed before the broken clip is set, so a report is counted whether it comes then or
    // during mixing.
    engine.log().lineWritten.Subscribe([&](const LogEntry& entry) { log.push_back(entry.message); });
    Source("a", 0.75f, 5).Play();
    Source("b", 0.75f, 5).Play();
    auto& broken = engine.scene().CreateObject("broken").AddComponent<AudioSource>();
    broken.setClip(std::make_shared<AudioClip>(AudioClip{"broken", "/nonexistent/broken.wav", 1}));
    broken.Play();
    Frame();
    // The two sources add up to 1.5, which is limited to 1.0.
    EXPECT_THAT(Frame(), ::testing::Each(1.0f));
    // Two frames have been mixed with the broken source playing, yet there is one entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr("/nonexistent/broken.wav"));
}

// Eleven minutes would take 253 MB decoded: refused once, never decoded frame after frame.
TEST_F(MixerTest, AClipTooLongToHoldIsReportedOnceAndSkipped) {
    std::vector<std::string> log;
    engine.log().lineWritten.Subscribe([&](const LogEntry& entry) { log.push_back(entry.message); });
    // Listed in files so that the fixture removes it. Decoded to floats in stereo at 48 kHz, its
    // 660 s would need 660 * 48000 * 2 * 4 bytes.
    files.push_back(WriteLongSilence("long.wav", 660));
    auto& source = engine.scene().CreateObject("long").AddComponent<AudioSource>();
    source.setClip(std::make_shared<AudioClip>(AudioClip{"long", files.back(), 660}));
    source.Play();
    for (int i = 0; i < 5; ++i) EXPECT_THAT(Frame(), ::testing::Each(0.0f));
    // Matches the whole log, so a second report from any of the five frames would fail here.
    EXPECT_THAT(log, ElementsAre(files.back() + ": lasts longer than 10 minutes, the longest clip played"));
}

} // namespace
