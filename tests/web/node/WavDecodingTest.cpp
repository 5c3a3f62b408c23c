// The browser build reads WAV sound itself (it has no FFmpeg): every PCM width
// and float, mono or stereo, resampled to the mixer's 48 kHz stereo, and a clear
// error naming the file for what it does not read.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/AudioSamples.h"
#include "platform/media/MediaException.h"
#include "platform/storage/TemporaryFolder.h"

namespace {

using Zelvane::Platform::AudioFormat;
using Zelvane::Platform::DecodeAudioFile;

// Writes the low `bytes` bytes, lowest first, as WAV stores its numbers; higher bits are dropped,
// which is what cuts a negative sample to 24 bits correctly.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A WAV file of `samples` (interleaved, -1..1) as `bits` PCM or 32-bit float (`encoding` 3).
std::string Wave(const std::vector<double>& samples, int channels, int rate, int bits, int encoding = 1) {
    std::string data;
    for (const double sample : samples) {
        if (encoding == 3) {
            const float value = static_cast<float>(sample);
            std::uint32_t word;
            std::memcpy(&word, &value, sizeof word);
            Put(data, word, 4);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0.5 becomes 192 and -0.99 becomes 2.
            Put(data, static_cast<std::uint32_t>(std::lround(sample * 127 + 128)), 1);
        } else {
            const double scale = std::ldexp(1.0, bits - 1);
            // Samples must stay below 1.0, which at 16 bits would be 32768 and read back as the
            // most negative value. As an example, -0.25 at 24 bits is -2097152, written as the
            // bytes 00 00 e0.
            Put(data, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(sample * scale))),
                bits / 8);
        }
    }
    std::string file = "RIFF";
    // The RIFF size leaves out its own first eight bytes: 36 bytes of header follow it, then the
    // samples.
    Put(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    Put(file, 16, 4);
    Put(file, static_cast<std::uint32_t>(encoding), 2);
    Put(file, static_cast<std::uint32_t>(channels), 2);
    Put(file, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame of all channels: 16-bit stereo at 48000 Hz gives
    // 192000 and 4.
    Put(file, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    Put(file, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(file, static_cast<std::uint32_t>(bits), 2);
    file += "data";
    Put(file, static_cast<std::uint32_t>(data.size()), 4);
    return file + data;
}

class WavDecodingTest : public testing::Test {
protected:
    std::string Written(const std::string& name, const std::string& bytes) {
        const auto path = std::filesystem::path(folder.path()) / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to the decoder.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    Zelvane::Platform::TemporaryFolder folder;
};

} // namespace

struct WidthCase {
    int bits;
    int encoding; // 1 PCM, 3 float
};

// At the mixer's own rate and channel count nothing is resampled, so the eight values must come
// back as four frames in the same order.
TEST_F(WavDecodingTest, ReadsEveryWidthOfStereoAtTheMixersRateAsItIs) {
    const std::vector<double> samples = {0.0, 0.5, -0.25, 0.75, 0.99, -0.99, 0.125, -0.5};
    for (const WidthCase& width :
         {WidthCase{8, 1}, WidthCase{16, 1}, WidthCase{24, 1}, WidthCase{32, 1}, WidthCase{32, 3}}) {
        const auto decoded = DecodeAudioFile(
            Written("wide.wav", Wave(samples, 2, AudioFormat::kSampleRate, width.bits, width.encoding)));
        // Stops the test on a wrong count, since the loop below indexes the decoded sound by the
        // length of `samples`.
        ASSERT_EQ(decoded.interleaved.size(), samples.size()) << width.bits;
        // Within a step of the width, or of the float the mixer keeps.
        const double tolerance = std::max(width.encoding == 3 ? 0.0 : std::ldexp(1.0, 1 - width.bits), 1e-7);
        // The tolerance is 2^-7, about 0.0078, for 8 bits and 2^-15 for 16; for both 32-bit forms
        // the floor of 1e-7 applies.
        for (std::size_t i = 0; i < samples.size(); ++i)
            EXPECT_NEAR(decoded.interleaved[i], samples[i], tolerance) << width.bits << " bits, sample " << i;
    }
}

TEST_F(WavDecodingTest, ResamplesMonoToTheMixersStereoKeepingTheTone) {
    // One second of a 440 Hz tone at 8 kHz, as the demo's sounds are.
    std::vector<double> tone;
    for (int i = 0; i < 8000; ++i) tone.push_back(0.5 * std::sin(2 * 3.14159265358979 * 440 * i / 8000.0));
    const auto decoded = DecodeAudioFile(Written("tone.wav", Wave(tone, 1, 8000, 16)));
    // 8000 frames at 8 kHz become 8000 * 48000 / 8000 = 48000. The loop below relies on this
    // count, as it subtracts 100 from an unsigned number.
    ASSERT_EQ(decoded.frames(), std::size_t{48000});
    EXPECT_NEAR(decoded.seconds(), 1.0, 1e-9);
    double error = 0;
    // Leaves out about 2 ms at each end, where a resampler has neighbouring samples on one side
    // only.
    for (std::size_t f = 100; f < decoded.frames() - 100; ++f) {
        const double expected = 0.5 * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(f) / 48000.0);
        EXPECT_EQ(decoded.interleaved[2 * f], decoded.interleaved[2 * f + 1]) << "both channels alike";
        error = std::max(error, std::abs(decoded.interleaved[2 * f] - expected));
    }
    // Tight enough to catch a shift in time as well: a delay of a single 48 kHz frame would
    // already put the tone off by up to 0.029.
    EXPECT_LT(error, 0.02) << "the tone is there, between the original samples too";
}

TEST_F(WavDecodingTest, AClipLongerThanTheLimitIsRefusedBeforeItIsDecoded) {
    const std::string path = Written("second.wav", Wave(std::vector<double>(8000, 0.1), 1, 8000, 16));
    // The limit is inclusive: 8000 frames at 8 kHz last exactly 1.0 s and pass.
    EXPECT_NO_THROW(DecodeAudioFile(path, 1.0));
    try {
        DecodeAudioFile(path, 0.5);
        ADD_FAILURE() << "a second of sound was read with a limit of half a second";
    } catch (const Zelvane::Platform::MediaException& error) {
        EXPECT_EQ(std::string(error.what()), path + ": lasts longer than 0.5 s, the longest clip played");
    }
}

TEST_F(WavDecodingTest, ThePacksSoundsAreRead) {
    for (const char* name : {"market-voices.wav", "morning-bells.wav", "river-wind.wav"}) {
        const auto decoded = DecodeAudioFile(
            (std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo/sounds" / name).string());
        EXPECT_GT(decoded.seconds(), 0.5) << name;
    }
}

TEST_F(WavDecodingTest, WhatItCannotReadIsAnErrorNamingTheFile) {
    const std::vector<double> samples = {0.1, 0.2};
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"text.wav", "not a sound at all", "is not a WAV file"},
        {"twelve.wav", Wave(samples, 1, 8000, 12), "has no sound this build decodes"},
        {"nodata.wav", Wave({}, 1, 8000, 16).substr(0, 36), "has no sound data"},
    };
    // The second file has a well-formed header with a width of 12 bits, which is not among those
    // decoded. The third is cut to 36 bytes, just after the format chunk, so the data chunk is
    // missing altogether.
    for (const auto& bad : cases) {
        const std::string path = Written(bad.name, bad.bytes);
        try {
            DecodeAudioFile(path);
            ADD_FAILURE() << bad.name << " was read";
        } catch (const Zelvane::Platform::MediaException& error) {
            EXPECT_NE(std::string(error.what()).find(path + ": " + bad.reason), std::string::npos)
                << error.what();
        }
    }
    // A file that cannot be opened raises the same exception type, so a caller needs only one
    // handler.
    EXPECT_THROW(DecodeAudioFile(folder.path() + "/missing.wav"), Zelvane::Platform::MediaException);
}
