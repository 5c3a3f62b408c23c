/*
 * Checks sequences written as coroutines that co_yield what they want to wait for: nothing, a
 * time, a nested sequence or a shared operation. StartTask runs the first step at once, and each
 * Engine::Tick runs a task pass between Update and LateUpdate that resumes the tasks whose wait is
 * over. Host notes steps and callbacks with their frame number in the fixture's journal, and most
 * tests compare that list. The rest follow how a task ends early, through its handle, its owner or
 * an exception, using FrameGuard lines and the captured log.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ManualOperation.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tasks/TaskRunner.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using Testing::FrameGuard;
using Testing::ManualOperation;

namespace {

// Notes the frame of every moment it sees, so tests can place task steps among them.
class Host : public Component {
public:
    explicit Host(std::vector<std::string>& journal) : _journal(journal) {}
    void Note(const std::string& what) {
        _journal.push_back(what + "@" + std::to_string(engine().time().frameCount));
    }

protected:
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

private:
    // A reference to the fixture's vector, so several Hosts can write into one common order.
    std::vector<std::string>& _journal;
};

struct ResumableTaskTest : ::testing::Test {
    ResumableTaskTest() {
        engine.log().setEchoToStderr(false);
        // The handler captures this and writes to log, which is declared before the engine and
        // therefore outlives it.
        engine.log().lineWritten.Subscribe([this](const LogEntry& line) { log.push_back(line); });
    }
    std::vector<std::string> journal;
    std::vector<LogEntry> log;
    Engine engine;
    SceneObject& object = engine.scene().CreateObject("Host");
    Host& host = object.AddComponent<Host>(journal);

    void Ticks(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) engine.Tick(dt);
    }
};

// Yields the same wait after each step, so it needs as many resumptions as steps: with 2 steps and
// a one-frame wait it notes step0@0, step1@1 and end@2. The label is taken by value because the
// frame outlives the caller's temporary string.
ResumableTask Steps(Host& host, StepValue wait, int steps, std::string label = "") {
    for (int i = 0; i < steps; ++i) {
        host.Note(label + "step" + std::to_string(i));
        co_yield wait;
    }
    host.Note(label + "end");
}

TEST_F(ResumableTaskTest, FirstStepRunsInsideStartAndLaterStepsAfterUpdateBeforeLateUpdate) {
    StartTask(host, Steps(host, std::monostate{}, 2));
    EXPECT_THAT(journal, ElementsAre("step0@0"));
    Ticks(2);
    EXPECT_THAT(journal, ElementsAre("step0@0", "Update@1", "step1@1", "LateUpdate@1", "Update@2", "end@2",
                                     "LateUpdate@2"));
    // A finished task leaves the runner in the pass that ends it.
    EXPECT_EQ(engine.GetService<TaskRunner>().RunningCount(), 0u);
}

struct WaitCase {
    const char* name;
    StepValue wait;
    float timeScale;
    float frameTime;
    // The first frame whose summed time covers the wait. 0.25 s in frames of 0.1 s gives 3, since
    // 0.2 is short and 0.3 is enough; 0.3 s at half speed gains 0.05 per frame and gives 6.
    long resumeFrame; // frame of the second step
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }
};

class WaitTest : public ResumableTaskTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesAtTheFirstPassAfterTheWait) {
    const WaitCase& c = GetParam();
    engine.time().timeScale = c.timeScale;
    StartTask(host, Steps(host, c.wait, 1));
    const auto ended = [&] {
        return std::any_of(journal.begin(), journal.end(), [](auto& l) { return l.starts_with("end"); });
    };
    // The limit of 40 frames turns a wait that never ends into a failed comparison instead of an
    // endless loop.
    for (int i = 0; i < 40 && !ended(); ++i) engine.Tick(c.frameTime);
    std::erase_if(journal, [](const std::string& line) {
        return line.starts_with("Update") || line.starts_with("Late");
    });
    EXPECT_THAT(journal, ElementsAre("step0@0", "end@" + std::to_string(c.resumeFrame))) << c.name;
}

// The exact multiple has to end on frame 3 and not 4, although 0.1f has no exact binary form and
// the sum of three frames carries rounding.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(WaitCase{"next frame", std::monostate{}, 1, 0.1f, 1},
                      WaitCase{"zero seconds still waits a frame", WaitForSeconds{0}, 1, 0.1f, 1},
                      WaitCase{"scaled seconds, exact multiple", WaitForSeconds{0.3f}, 1, 0.1f, 3},
                      WaitCase{"scaled seconds, rounded up to a frame", WaitForSeconds{0.25f}, 1, 0.1f, 3},
                      WaitCase{"scaled seconds at half speed", WaitForSeconds{0.3f}, 0.5f, 0.1f, 6},
                      WaitCase{"real seconds ignore the time scale", WaitForSecondsRealtime{0.3f}, 0.5f, 0.1f,
                               3},
                      WaitCase{"a long frame covers the whole wait", WaitForSeconds{5}, 1, 10, 1}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Parameter names may hold only letters, digits and underscores, so "next frame" becomes
        // "next_frame". The cast matters because isalnum is undefined for negative char values.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
            '_');
        return name;
    });

TEST_F(ResumableTaskTest, PausedTimeNeverEndsAScaledWait) {
    engine.time().timeScale = 0;
    const TaskHandle handle = StartTask(host, Steps(host, WaitForSeconds{0.1f}, 1));
    // Twenty frames make 2 s of real time but add nothing to scaled time, so even a wait of 0.1 s
    // stays open.
    Ticks(20);
    EXPECT_TRUE(handle.IsRunning());
}

ResumableTask Inner(Host& host) {
    host.Note("inner0");
    co_yield nullptr;
    host.Note("inner1");
}

ResumableTask Outer(Host& host) {
    host.Note("outer0");
    // Yielding a sequence runs its first step right here. When Inner ends in frame 1, Outer notes
    // "outer1" in that same step and does not lose a frame.
    co_yield Inner(host);
    host.Note("outer1");
    co_yield nullptr;
    host.Note("outer2");
}

TEST_F(ResumableTaskTest, NestedSequenceStartsAtOnceAndItsParentGoesOnInTheSameStep) {
    StartTask(host, Outer(host));
    EXPECT_THAT(journal, ElementsAre("outer0@0", "inner0@0"));
    journal.clear();
    Ticks(2);
    EXPECT_THAT(journal, ElementsAre("Update@1", "inner1@1", "outer1@1", "LateUpdate@1", "Update@2",
                                     "outer2@2", "LateUpdate@2"));
}

// The shared pointer is held by the frame, so the operation stays alive while the task waits on
// it.
ResumableTask AwaitOperation(Host& host, std::shared_ptr<ManualOperation> operation) {
    co_yield operation;
    host.Note("resumed");
}

TEST_F(ResumableTaskTest, WaitsForAnOperationUntilItIsDone) {
    auto operation = std::make_shared<ManualOperation>();
    StartTask(host, AwaitOperation(host, operation));
    Ticks(3);
    operation->Finish();
    Ticks(1);
    // The journal ends with LateUpdate@4, so the line of the resumed task is the one before it.
    EXPECT_EQ(journal.at(journal.size() - 2), "resumed@4");
}

// The loop has no exit, so the guard's line can only come from the frame being destroyed from
// outside. The vector has to outlive the task.
ResumableTask Guarded(std::vector<std::string>& journal) {
    FrameGuard guard{&journal, "unwound"};
    for (;;) co_yield nullptr;
}

TEST_F(ResumableTaskTest, StoppingThroughTheHandleUnwindsTheFrameAtOnce) {
    std::vector<std::string> frames;
    const TaskHandle handle = StartTask(host, Guarded(frames));
    Ticks(1);
    ASSERT_TRUE(handle.IsRunning());
    StopTask(host, handle);
    EXPECT_THAT(frames, ElementsAre("unwound"));
    EXPECT_FALSE(handle.IsRunning());
    // Handles that no longer name a running task, or never did, are accepted and ignored.
    StopTask(host, handle); // an ended task: nothing happens
    StopTask(host, TaskHandle{});
}

TEST_F(ResumableTaskTest, OwnerDestroyedOrDeactivatedEndsItsTasksQuietlyBeforeMemoryIsReleased) {
    // Requests the destruction from inside a frame, after the task pass has already resumed the
    // victim's task. Clearing the pointer keeps it from asking again for an object that is gone.
    struct Deferred : Component {
        Component* victim = nullptr;
        void LateUpdate() override {
            if (victim) scene().Destroy(victim->gameObject());
            victim = nullptr;
        }
    };
    std::vector<std::string> frames;
    SceneObject& second = engine.scene().CreateObject("Second");
    Host& secondHost = second.AddComponent<Host>(journal);
    const TaskHandle destroyed = StartTask(host, Guarded(frames));
    const TaskHandle deactivated = StartTask(secondHost, Guarded(frames));
    engine.scene().CreateObject("Killer").AddComponent<Deferred>().victim = &host;
    // Here the owner stays in the scene, merely inactive, and its task still ends for good.
    second.SetActive(false);

    engine.Tick(0.1f); // destroyed in LateUpdate, after this frame's task pass
    EXPECT_FALSE(destroyed.IsRunning());
    EXPECT_FALSE(deactivated.IsRunning());
    EXPECT_THAT(frames, ElementsAre("unwound", "unwound"));
    // Losing an owner is a normal end and must not show up as an error.
    EXPECT_TRUE(log.empty());
}

// Takes the handle by reference because StartTask returns it only after the first step has run.
// The yield before StopTask gives the caller time to assign it.
ResumableTask SelfStopping(Host& host, TaskHandle& self, std::vector<std::string>& frames) {
    FrameGuard guard{&frames, "unwound"};
    co_yield nullptr;
    // A frame cannot be destroyed while its own code is executing, so the stop takes effect once
    // control returns at the next co_yield. Only then does the guard write, and "never" is not
    // reached.
    StopTask(host, self);
    frames.push_back("rest of the step runs");
    co_yield nullptr;
    frames.push_back("never");
}

TEST_F(ResumableTaskTest, ATaskStoppedFromItsOwnStepEndsWhenTheStepReturns) {
    std::vector<std::string> frames;
    TaskHandle self;
    self = StartTask(host, SelfStopping(host, self, frames));
    Ticks(3);
    EXPECT_THAT(frames, ElementsAre("rest of the step runs", "unwound"));
}

ResumableTask Failing(Host& host) {
    // Moves the throw out of StartTask and into the task pass of frame 1.
    co_yield nullptr;
    host.Note("before failure");
    throw InvalidOperationException("step failed");
}

TEST_F(ResumableTaskTest, AFailingStepIsLoggedWithItsOwnerAndOtherTasksGoOn) {
    const TaskHandle failing = StartTask(host, Failing(host));
    const TaskHandle other = StartTask(host, Steps(host, std::monostate{}, 3));
    Ticks(2);
    EXPECT_FALSE(failing.IsRunning());
    // After two ticks the other task has noted step2 and waits for its third resumption, so it is
    // still running despite the failure beside it.
    EXPECT_TRUE(other.IsRunning());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Exception);
    EXPECT_EQ(log[0].kind, "InvalidOperationException");
    EXPECT_EQ(log[0].message, "step failed");
    // The context is the name of the owner's scene object.
    EXPECT_EQ(log[0].context, "Host");
}

TEST_F(ResumableTaskTest, StartingOnAnInactiveObjectFails) {
    object.SetActive(false);
    EXPECT_THROW(StartTask(host, Steps(host, std::monostate{}, 1)), InvalidOperationException);
    // The empty journal also shows that calling Steps runs none of its body; the first step
    // belongs to StartTask.
    EXPECT_TRUE(journal.empty());
}

TEST_F(ResumableTaskTest, TasksResumeInTheOrderTheyWereStarted) {
    StartTask(host, Steps(host, WaitForSeconds{0.2f}, 1, "a."));
    StartTask(host, Steps(host, std::monostate{}, 2, "b."));
    StartTask(host, Steps(host, WaitForSeconds{0.1f}, 1, "c."));
    // Drops the three step0 lines written by the starts.
    journal.clear();
    Ticks(2);
    std::erase_if(journal, [](const std::string& line) {
        return line.starts_with("Update") || line.starts_with("Late");
    });
    // Start order decides within a pass: b comes before c in frame 1, and a before b in frame 2,
    // even though a slept through frame 1.
    EXPECT_THAT(journal, ElementsAre("b.step1@1", "c.end@1", "a.end@2", "b.end@2"));
}

} // namespace
