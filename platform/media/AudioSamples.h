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

// The longest clip decoded: its samples take 230 MB already (48 kHz stereo floats).
inline constexpr double kLongestClipSeconds = 600;

// Decodes a whole sound file (WAV, or anything FFmpeg reads) and resamples it to the
// mixer's format. Throws MediaException naming the file, also for one lasting longer
// than `longestSeconds`: refused from what its header says when it says so, and else
// as soon as decoding passes that length.
AudioSamples DecodeAudioFile(const std::string& path, double longestSeconds = kLongestClipSeconds);
// "PATH: lasts longer than 10 minutes, the longest clip played": the fault of such a clip.
std::string ClipTooLong(const std::string& path, double longestSeconds);

} // namespace Zelvane::Platform
