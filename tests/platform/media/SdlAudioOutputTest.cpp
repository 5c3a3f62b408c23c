// The sound device, where there is none to open: one fault, in the program's words.
#include "platform/media/SdlAudioOutput.h"

#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/MediaException.h"

using namespace Zelvane::Platform;

namespace {

// ALSA asked for a card this machine does not have, as on a machine with no sound at all.
TEST(SdlAudioOutputTest, NoSoundDeviceIsOneFaultAndNothingOnTheTerminal) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("ALSA_CARD", "zelvane-no-such-card", 1);
    Engine engine;
    ::testing::internal::CaptureStderr();
    try {
        SdlAudioOutput output(engine.GetService<AudioMixer>());
        ADD_FAILURE() << "a sound device opened";
    } catch (const MediaException& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("SDL: "));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("ALSA_CARD");
}

} // namespace
