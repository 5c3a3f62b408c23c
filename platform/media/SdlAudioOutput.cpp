#include "platform/media/SdlAudioOutput.h"

#include <vector>

#include <SDL.h>
#include <dlfcn.h>

#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

namespace {

constexpr std::size_t kBytesPerFrame = sizeof(float) * AudioFormat::kChannels;

// Whole frames are counted before bytes, so a size never splits a frame: 0.06 s at 48 kHz is 2880
// frames, 23040 bytes in stereo.
std::uint32_t BytesOf(double seconds) {
    return static_cast<std::uint32_t>(seconds * AudioFormat::kSampleRate) * kBytesPerFrame;
}

// ALSA, which SDL opens when it looks for a sound device, writes every fault of its own
// on stderr, lines before the one the program says. Its error handler, set in the library
// SDL then loads (the same one, loaded once), keeps them off: SDL's error says what failed.
void IgnoreAlsaFault(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* const alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL); // kept: its handler stays set
    if (!alsa) return;
    if (const auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(IgnoreAlsaFault);
}

} // namespace

struct SdlAudioOutput::State {
    SDL_AudioDeviceID device = 0;
    std::vector<float> silence;
};

SdlAudioOutput::SdlAudioOutput(AudioMixer& mixer) : _mixer(mixer), _state(std::make_unique<State>()) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw MediaException(std::string("SDL: no sound: ") + SDL_GetError());
    SDL_AudioSpec wanted{};
    wanted.freq = AudioFormat::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioFormat::kChannels;
    wanted.samples = 1024;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the device plays.
    _state->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (_state->device == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw MediaException("SDL: cannot open the sound device: " + why);
    }
    _state->silence.assign(BytesOf(kLeadSeconds) / sizeof(float), 0.0f);
    // Whatever the mixer would make for the time before the device opened is not worth hearing late.
    _mixer.MixUntilNow();
    SDL_PauseAudioDevice(_state->device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(_state->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Feed() {
    const std::span<const float> sound = _mixer.MixUntilNow();
    const std::uint32_t queued = SDL_GetQueuedAudioSize(_state->device);
    if (queued == 0)
        SDL_QueueAudio(_state->device, _state->silence.data(),
                       static_cast<std::uint32_t>(_state->silence.size() * sizeof(float)));
    else if (queued > BytesOf(kLongestLeadSeconds))
        SDL_ClearQueuedAudio(_state->device);
    if (!sound.empty())
        SDL_QueueAudio(_state->device, sound.data(), static_cast<std::uint32_t>(sound.size_bytes()));
}

double SdlAudioOutput::queuedSeconds() const {
    return static_cast<double>(SDL_GetQueuedAudioSize(_state->device)) / kBytesPerFrame /
           AudioFormat::kSampleRate;
}

std::string SdlAudioOutput::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "?";
}

} // namespace Zelvane::Platform
