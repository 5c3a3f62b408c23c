#pragma once
// Decoded sound: interleaved float samples in −1..1 at the mixer's rate and channel count.

#include <string>
#include <vector>

namespace Zelvane::Platform {

struct AudioFormat {
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
};

struct AudioSamples {
    std::vector<float> interleaved; // frames × AudioFormat::kChannels
    std::size_t frames() const { return interleaved.size() / AudioFormat::kChannels; }
    double seconds() const { return static_cast<double>(frames()) / AudioFormat::kSampleRate; }
};

// Decodes a whole sound file (WAV, or anything FFmpeg reads) and resamples it to
// the mixer's format. Throws MediaException naming the file.
AudioSamples DecodeAudioFile(const std::string& path);

} // namespace Zelvane::Platform
