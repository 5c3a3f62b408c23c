#include "platform/media/web/WebAudioOutput.h"

#include <emscripten.h>

#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

namespace {

// clang-format off
EM_JS(int, ZelvaneAudioRunning, (), {
    const audio = Module.zelvaneAudio;
    return audio && audio.context && audio.context.state === 'running' ? 1 : 0;
});

// Schedules `frames` interleaved stereo frames at `rate`; returns the seconds scheduled ahead.
EM_JS(double, ZelvaneAudioSchedule, (const float* samples, int frames, int rate, double lead, double longest), {
    if (HEAPU8.buffer !== wasmMemory.buffer) updateGlobalBufferAndViews(wasmMemory.buffer);
    const audio = Module.zelvaneAudio;
    const context = audio.context;
    const now = context.currentTime;
    if (!(audio.next > now)) audio.next = now + lead;
    if (frames > 0 && audio.next - now <= longest) {
        const buffer = context.createBuffer(2, frames, rate);
        const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
        const first = samples >> 2;
        for (let i = 0; i < frames; ++i) {
            left[i] = HEAPF32[first + 2 * i];
            right[i] = HEAPF32[first + 2 * i + 1];
        }
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start(audio.next);
        audio.next += frames / rate;
    }
    return audio.next - now;
});

EM_JS(double, ZelvaneAudioQueued, (), {
    const audio = Module.zelvaneAudio;
    return audio && audio.next ? Math.max(0, audio.next - audio.context.currentTime) : 0;
});
// clang-format on

} // namespace

WebAudioOutput::WebAudioOutput(AudioMixer& mixer) : _mixer(mixer) {
    if (!ZelvaneAudioRunning())
        throw MediaException("WebAudio: the page has no running sound (no gesture yet)");
    // Whatever the mixer would make for the time before the sound started is not worth hearing late.
    _mixer.MixUntilNow();
}

void WebAudioOutput::Feed() {
    const std::span<const float> sound = _mixer.MixUntilNow();
    if (!ZelvaneAudioRunning()) return; // suspended by the browser (a hidden tab): this block is not heard
    ZelvaneAudioSchedule(sound.data(), static_cast<int>(sound.size() / AudioFormat::kChannels),
                         AudioFormat::kSampleRate, kLeadSeconds, kLongestLeadSeconds);
}

double WebAudioOutput::queuedSeconds() const { return ZelvaneAudioQueued(); }

} // namespace Zelvane::Platform
