/*
 * Checks that the audio manager plays a track by number, fades its volume in, and copes with
 * restarts, stops and wrong numbers. The fixture puts a source and the manager on one object,
 * gives it two tracks and runs a first frame. Tests then step frames of 0.1 s, the fade's own
 * interval, and compare the volume, log lines, media events and number of running tasks.
 */
#include "Scripts/AudioManager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MediaLog.h"
#include "platform/tasks/TaskRunner.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using ::testing::FloatNear;

namespace {

struct AudioManagerTest : ::testing::Test {
    AudioManagerTest() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& line) { lines.push_back(line.message); });
        engine.GetService<MediaLog>().eventRaised.Subscribe([this](const MediaEvent& event) {
            events.push_back(std::string(ToString(event.kind)) + " " + event.detail);
        });
        // Tracks are numbered from 1, so number 1 plays "first" and number 2 plays "second". Both
        // 0 and 3 are out of range.
        manager.Tracks = {std::make_shared<AudioClip>(AudioClip{"first", "", 2.5f}),
                          std::make_shared<AudioClip>(AudioClip{"second", "", 3})};
        engine.Tick(0.1f); // first frame: the manager finds its source
    }
    Engine engine;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    // These references are initialised in the order they are declared and before the constructor's
    // body runs, so the engine has to stay above them.
    SceneObject& object = engine.scene().CreateObject("Audio");
    AudioSource& source = object.AddComponent<AudioSource>();
    AudioManager& manager = object.AddComponent<AudioManager>();

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(0.1f);
    }
    // Counts all running tasks. In this scene the tests read it as the number of fades.
    std::size_t Fades() { return engine.GetService<TaskRunner>().RunningCount(); }
};

TEST_F(AudioManagerTest, PlaysTheNumberedTrackAndFadesItInOverTwentyStepsOfATenthOfASecond) {
    manager.StartTrack_audio(1);
    EXPECT_THAT(lines, ElementsAre("AudioPlay", "audio length = 2.5"));
    EXPECT_EQ(source.clip()->name, "first");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_THAT(events, ElementsAre("audio started first"));
    EXPECT_THAT(source.volume(), FloatNear(0.05f, 1e-6f));
    // The first step of 0.05 comes with the start itself, so ten frames make eleven steps, or
    // 0.55. Nine more make twenty steps and full volume.
    Frames(10);
    EXPECT_THAT(source.volume(), FloatNear(0.55f, 1e-5f));
    Frames(9);
    EXPECT_EQ(source.volume(), 1);
    EXPECT_EQ(Fades(), 1u); // the last wait is still running
    Frames(1);
    EXPECT_EQ(Fades(), 0u);
}

TEST_F(AudioManagerTest, ASecondStartDuringAFadeDropsTheVolumeAndBothFadesRaiseIt) {
    manager.StartTrack_audio(1);
    // The first fade has made six steps, to 0.30. The new start takes the volume back to 0.05
    // without ending that fade.
    Frames(5);
    manager.StartTrack_audio(2);
    EXPECT_THAT(source.volume(), FloatNear(0.05f, 1e-6f));
    EXPECT_EQ(source.clip()->name, "second");
    Frames(1);
    EXPECT_THAT(source.volume(), FloatNear(0.15f, 1e-5f)); // 0.05 from each fade
    // With two fades the volume gains 0.1 per frame: ten frames after the restart it would be 0.05
    // + 1.0, but it stays at 1.
    Frames(9);
    EXPECT_EQ(source.volume(), 1);
    // Neither fade uses up its twenty steps: the first is 17 frames old by now and the second 12,
    // yet both have ended.
    Frames(2);
    EXPECT_EQ(Fades(), 0u);
    EXPECT_THAT(lines, ElementsAre("AudioPlay", "audio length = 2.5", "AudioPlay", "audio length = 3"));
}

TEST_F(AudioManagerTest, StoppingDuringAFadeStopsTheSoundAtOnceAndTheFadeRunsOn) {
    manager.StartTrack_audio(1);
    Frames(3);
    manager.StopTrack_audio();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(events, ElementsAre("audio started first", "audio stopped first"));
    // Enough frames for the fade to finish. It raises the volume to 1 without making the stopped
    // source play again.
    Frames(20);
    EXPECT_EQ(source.volume(), 1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioManagerTest, ATrackNumberOutsideTheListIsRefusedAfterTheFirstLine) {
    for (const int number : {0, 3}) {
        // Cleared for each number, so the single line found belongs to this call. It is written
        // before the number is checked, and the exception reaches the caller directly.
        lines.clear();
        EXPECT_THROW(manager.StartTrack_audio(number), IndexOutOfRangeException) << number;
        EXPECT_THAT(lines, ElementsAre("AudioPlay")) << number;
    }
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(events.empty());
}

} // namespace
