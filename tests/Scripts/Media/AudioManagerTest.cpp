/*
 * Checks how AudioManager starts, fades and stops numbered tracks, first by its state and then by
 * the sound that is mixed. AudioManagerTest steps the engine 0.1 s at a time and compares volume,
 * log lines, media events and the count of running tasks. FadeInSoundTest plays WAV files of one
 * constant level in 16 ms frames and measures the samples, so a volume left over from an earlier
 * sound shows as a peak. Both fixtures run one frame before the first start, because the manager
 * finds its source in that frame.
 */
#include "Scripts/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/MediaLog.h"
#include "platform/media/WavFileWriter.h"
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
        manager.Tracks = {std::make_shared<AudioClip>(AudioClip{"first", "", 2.5f}),
                          std::make_shared<AudioClip>(AudioClip{"second", "", 3})};
        engine.Tick(0.1f); // first frame: the manager finds its source
    }
    // Members are built in the order they stand and before the constructor body, so the engine
    // must come first: object, source and manager are references into its scene.
    Engine engine;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    SceneObject& object = engine.scene().CreateObject("Audio");
    AudioSource& source = object.AddComponent<AudioSource>();
    AudioManager& manager = object.AddComponent<AudioManager>();

    // A frame is as long as one wait of the fade, so the count of frames is also the count of fade
    // steps.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(0.1f);
    }
    // Counts every running task of the engine; the fades are the tasks these tests start, so 0
    // means they have ended.
    std::size_t Fades() { return engine.GetService<TaskRunner>().RunningCount(); }
};

TEST_F(AudioManagerTest, PlaysTheNumberedTrackAndFadesItInOverTwentyStepsOfATenthOfASecond) {
    manager.StartTrack_audio(1);
    EXPECT_THAT(lines, ElementsAre("AudioPlay", "audio length = 2.5"));
    EXPECT_EQ(source.clip()->name, "first");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_THAT(events, ElementsAre("audio started first"));
    // The first step comes with the start itself. Ten frames later eleven steps have been added,
    // 11 × 0.05 = 0.55, and after nineteen frames 20 × 0.05 = 1.
    EXPECT_THAT(source.volume(), FloatNear(0.05f, 1e-6f));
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
    Frames(5);
    // The first fade stands at 0.30 here. The new start puts the volume back to 0.05 but leaves
    // that fade running, so each frame now adds 0.10; the tenth would make 1.05, and the volume
    // reads exactly 1.
    manager.StartTrack_audio(2);
    EXPECT_THAT(source.volume(), FloatNear(0.05f, 1e-6f));
    EXPECT_EQ(source.clip()->name, "second");
    Frames(1);
    EXPECT_THAT(source.volume(), FloatNear(0.15f, 1e-5f)); // 0.05 from each fade
    Frames(9);
    EXPECT_EQ(source.volume(), 1);
    // Twelve frames after the second start both tasks are gone, though a fade on its own takes
    // twenty: it ends once the volume is full, not after a fixed number of steps.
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
    // The volume was 0.20 at the stop. Twenty frames are enough for the fade to reach 1 on the
    // silent source, and raising the volume must not start the sound again.
    Frames(20);
    EXPECT_EQ(source.volume(), 1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioManagerTest, ATrackNumberOutsideTheListIsRefusedAfterTheFirstLine) {
    // Track numbers count from 1, so with two tracks 0 and 3 are the nearest refused numbers on
    // either side. The length line is missing because the lookup of the clip throws before it.
    for (const int number : {0, 3}) {
        lines.clear();
        EXPECT_THROW(manager.StartTrack_audio(number), IndexOutOfRangeException) << number;
        EXPECT_THAT(lines, ElementsAre("AudioPlay")) << number;
    }
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(events.empty());
}

// The sound a fade-in opens with, mixed from real clips at the frame rate of a run.
struct FadeInSoundTest : ::testing::Test {
    // Every sample of the clips has this value, so a mixed sample divided by it gives the gain in
    // force at that moment.
    static constexpr float kLevel = 0.5f;
    static constexpr float kFrame = 0.016f;
    static constexpr int kRate = AudioFormat::kSampleRate;

    FadeInSoundTest() {
        engine.log().setEchoToStderr(false);
        for (const char* name : {"first", "second"}) {
            // The process id keeps test processes that run at the same time from writing to each
            // other's files.
            const auto path = std::filesystem::temp_directory_path() /
                              ("zelvane-fade-" + std::to_string(::getpid()) + "-" + name + ".wav");
            WavFileWriter writer(path.string());
            // Ten seconds are longer than any stretch a case plays, so the end of a clip is not
            // mistaken for a quiet start.
            writer.Write(
                std::vector<float>(static_cast<std::size_t>(10 * kRate) * AudioFormat::kChannels, kLevel));
            writer.Finish();
            files.push_back(path);
            manager.Tracks.push_back(std::make_shared<AudioClip>(AudioClip{name, path.string(), 10}));
        }
        Run(1);
    }
    ~FadeInSoundTest() override {
        for (const auto& file : files) std::filesystem::remove(file);
    }
    // Runs frames and keeps the left channel of what the mixer made.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrame);
            const auto block = mixer.MixUntilNow();
            for (std::size_t k = 0; k < block.size(); k += AudioFormat::kChannels) left.push_back(block[k]);
        }
    }
    Engine engine;
    AudioMixer& mixer = engine.GetService<AudioMixer>();
    SceneObject& object = engine.scene().CreateObject("Audio");
    AudioSource& source = object.AddComponent<AudioSource>();
    AudioManager& manager = object.AddComponent<AudioManager>();
    std::vector<std::filesystem::path> files;
    // Grows through the whole test and is not cleared between cases, which is why a case notes the
    // index at which its second start begins.
    std::vector<float> left;
};

TEST_F(FadeInSoundTest, EveryStartOpensBelowItsFadeWithoutTheVolumeOfTheSoundBefore) {
    struct Case {
        const char* what;
        int first, second;
        float secondsBetween;
    };
    // A fade takes about 2 s, so 2.5 s lets it finish while 1.2 s lands in the middle of it.
    for (const Case& c : {Case{"another track after a finished fade", 1, 2, 2.5f},
                          Case{"another track during a fade", 1, 2, 1.2f},
                          Case{"the same track again after its fade", 1, 1, 2.5f}}) {
        manager.StartTrack_audio(c.first);
        Run(static_cast<int>(c.secondsBetween / kFrame));
        ASSERT_GT(std::abs(left.back()), 0.5f * kLevel) << c.what; // the sound before is loud
        manager.StartTrack_audio(c.second);
        // Frame by frame, the fade's volume ramps from where it was to where it is:
        // no sample of the first 20 ms may pass that envelope, and the start is heard.
        const std::size_t start = left.size();
        float before = source.volume(), loudest = 0, overshoot = 0;
        // 20 ms are kRate / 50 samples. One 16 ms frame falls short of that, so a second is run,
        // and the inner loop's bound leaves out what it makes beyond the 20 ms.
        while (left.size() < start + kRate / 50) {
            const std::size_t from = left.size();
            Run(1);
            // Within a frame the gain may lie anywhere between the two volumes, so the higher one
            // is the limit. At a volume of 0.05 that is 0.025, while a leftover full volume would
            // give 0.5.
            const float envelope = std::max(before, source.volume()) * kLevel;
            for (std::size_t k = from; k < std::min(left.size(), start + kRate / 50); ++k) {
                overshoot = std::max(overshoot, std::abs(left[k]) - envelope);
                loudest = std::max(loudest, std::abs(left[k]));
            }
            before = source.volume();
        }
        EXPECT_LE(overshoot, 1e-4f) << c.what;
        // Without this lower bound plain silence would pass the envelope check.
        EXPECT_GE(loudest, 0.05f * kLevel - 1e-3f) << c.what;
        // Stopping ends the sound but not its fade, so the frames that follow are needed to keep
        // one case's fade from raising the volume of the next.
        manager.StopTrack_audio();
        Run(static_cast<int>(2.5f / kFrame)); // every fade has run out
    }
}

} // namespace
