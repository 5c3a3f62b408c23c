// The browser build's sound files are WAV (the app's are), read here: PCM of 8,
// 16, 24 or 32 bits or 32-bit float, any channel count, resampled to the mixer's
// rate with a windowed-sinc kernel.

#include "platform/media/AudioSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

namespace {

// Filled from the "fmt " chunk. Without one the zeros stay, and the encoding check in
// DecodeAudioFile refuses the file.
struct WaveFormat {
    int encoding = 0; // 1 PCM, 3 float
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Reads from the last byte back to the first, so 34 12 gives 0x12, then 0x1234. It checks no
// bounds: the caller must know that `count` bytes, at most 4, lie at `at`.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// One channel's sample as a float, with integer PCM scaled to -1 up to just under 1. Only bit
// depths that DecodeAudioFile has let through may come here, as any other would be read as 32
// bits.
float Sample(const std::vector<std::uint8_t>& bytes, std::size_t at, const WaveFormat& format) {
    switch (format.bits) {
    case 8:
        // 8-bit WAV is unsigned with silence at 128: 0 gives -1, 128 gives 0, 255 gives about
        // 0.992.
        return (static_cast<float>(bytes[at]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(Little(bytes, at, 2))) / 32768.0f;
    case 24: {
        // Moves the 24-bit sign to the top bit, then shifts back to spread it: FF FF FF becomes
        // 0xFFFFFF00, then -1.
        const auto value = static_cast<std::int32_t>(Little(bytes, at, 3) << 8) >> 8;
        return static_cast<float>(value) / 8388608.0f;
    }
    default:
        if (format.encoding == 3) {
            const std::uint32_t bits = Little(bytes, at, 4);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        return static_cast<float>(static_cast<std::int32_t>(Little(bytes, at, 4))) / 2147483648.0f;
    }
}

// Lanczos kernel of three lobes, widened when the rate goes down so it also filters.
std::vector<float> Resampled(const std::vector<float>& in, int inRate, int channels) {
    if (inRate == AudioFormat::kSampleRate) return in;
    const std::size_t inFrames = in.size() / static_cast<std::size_t>(channels);
    const double ratio = static_cast<double>(AudioFormat::kSampleRate) / inRate;
    // The rounding down drops a last partial frame: 5 frames at a ratio of 0.5 give 2.
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(inFrames) * ratio));
    const double scale = std::min(1.0, ratio);
    constexpr double kLobes = 3;
    // In input frames to each side: 3 when the rate goes up, 6 when it halves (scale 0.5).
    const double reach = kLobes / scale;
    std::vector<float> out(outFrames * static_cast<std::size_t>(channels), 0.0f);
    for (std::size_t o = 0; o < outFrames; ++o) {
        // The output frame's place among the input frames, often between two: at a ratio of 2,
        // frame 3 lies at 1.5.
        const double centre = static_cast<double>(o) / ratio;
        const auto first = static_cast<long long>(std::ceil(centre - reach));
        const auto last = static_cast<long long>(std::floor(centre + reach));
        double weights = 0;
        for (long long i = std::max(first, 0LL); i <= std::min(last, static_cast<long long>(inFrames) - 1);
             ++i) {
            const double x = (static_cast<double>(i) - centre) * scale;
            const double px = std::numbers::pi * x;
            // At x = 0 the formula would be 0 / 0; its limit there is 1.
            const double weight = x == 0 ? 1 : kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
            weights += weight;
            for (int c = 0; c < channels; ++c)
                out[o * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] +=
                    static_cast<float>(weight *
                                       in[static_cast<std::size_t>(i) * static_cast<std::size_t>(channels) +
                                          static_cast<std::size_t>(c)]);
        }
        // Dividing by the weights actually used keeps the level even, also at the ends of the
        // sound, where part of the kernel falls outside the input.
        if (weights != 0)
            for (int c = 0; c < channels; ++c)
                out[o * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] /=
                    static_cast<float>(weights);
    }
    return out;
}

} // namespace

// Walks the chunks to find the format and the data, checks both, then decodes to stereo floats and
// resamples those. Nothing is decoded during the walk, so the two chunks may come in either order.
AudioSamples DecodeAudioFile(const std::string& path, double longestSeconds) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw MediaException(path + ": cannot be opened");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw MediaException(path + ": is not a WAV file (the browser build reads WAV sound only)");
    WaveFormat format;
    std::size_t dataAt = 0, dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more than the file holds is cut to what is there, so a truncated
        // recording still yields its complete frames.
        const std::size_t length = std::min<std::size_t>(size, bytes.size() - body);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && length >= 16) {
            format.encoding = static_cast<int>(Little(bytes, body, 2));
            format.channels = static_cast<int>(Little(bytes, body + 2, 2));
            format.rate = static_cast<int>(Little(bytes, body + 4, 4));
            format.bits = static_cast<int>(Little(bytes, body + 14, 2));
            // The extensible format names its encoding in the first two bytes of its sub-format.
            if (format.encoding == 0xFFFE && length >= 26)
                format.encoding = static_cast<int>(Little(bytes, body + 24, 2));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            dataAt = body;
            dataSize = length;
        }
        // Chunks are padded to an even length: after a size of 5 the next one starts 6 bytes on.
        at = body + size + (size & 1);
    }
    const bool pcm = format.encoding == 1 &&
                     (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floats = format.encoding == 3 && format.bits == 32;
    if (!pcm && !floats)
        throw MediaException(path + ": has no sound this build decodes (PCM or 32-bit float WAV)");
    // A dataAt of 0 means no "data" chunk was found, since a chunk's body starts at byte 20 at the
    // earliest.
    if (format.channels < 1 || format.rate < 1000 || format.rate > 384000 || dataAt == 0)
        throw MediaException(path + ": has no sound data");

    // Cannot be 0 after the checks above, so the division is defined. Three channels of 16 bits
    // make 6 bytes; 100 bytes of data then hold 16 frames, and the last 4 bytes are ignored.
    const std::size_t frameBytes = static_cast<std::size_t>(format.channels * format.bits / 8);
    const std::size_t frames = dataSize / frameBytes;
    // Measured at the file's own rate, before memory is taken for the decoded samples.
    if (static_cast<double>(frames) / format.rate > longestSeconds)
        throw MediaException(ClipTooLong(path, longestSeconds));
    std::vector<float> stereo(frames * AudioFormat::kChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t at = dataAt + f * frameBytes;
        // Mono goes to both sides; of more than two channels only the first two are kept.
        const float left = Sample(bytes, at, format);
        const float right = format.channels > 1
                                ? Sample(bytes, at + static_cast<std::size_t>(format.bits / 8), format)
                                : left;
        stereo[f * 2] = left;
        stereo[f * 2 + 1] = right;
    }
    AudioSamples samples;
    samples.interleaved = Resampled(stereo, format.rate, AudioFormat::kChannels);
    return samples;
}

} // namespace Zelvane::Platform
