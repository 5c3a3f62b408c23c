/*
 * Tests a queue that runs at most maxActive coroutine tasks at once and keeps the others waiting
 * in order. The queue does not start tasks itself but hands them to a starter function, which here
 * runs them on a Host component. Tasks write their steps to a journal with the frame number, so a
 * test sees both the order and the frame in which a slot passed on. A slot comes free when its
 * task ends, fails or is stopped.
 */
#include "Scripts/ResumableTaskQueue.h"

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tasks/TaskRunner.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Zelvane::Calendar::ResumableTaskQueue;

namespace {

class Host : public Component {};

struct ResumableTaskQueueTest : ::testing::Test {
    ResumableTaskQueueTest() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& line) { log.push_back(line); });
    }
    // The journal and the log are declared before the engine and so are destroyed after it; tasks
    // and the log subscription refer to them while the engine lives.
    std::vector<std::string> journal;
    std::vector<LogEntry> log;
    Engine engine;
    Host& host = engine.scene().CreateObject("Host").AddComponent<Host>();
    std::vector<TaskHandle> started;

    ResumableTaskQueue Queue(std::uint32_t maxActive) {
        // The starter may be called long after Run(), when a slot comes free, so it holds a Ref
        // that can be tested instead of a plain reference to the host. The handles are kept in
        // start order for tests that stop a task.
        return ResumableTaskQueue(maxActive, [this, owner = Ref<Host>(host)](ResumableTaskQueue::Task task) {
            if (!owner) throw InvalidOperationException("The host is gone");
            started.push_back(StartTask(*owner, std::move(task)));
            return started.back();
        });
    }
    void Note(const std::string& what) {
        journal.push_back(what + "@" + std::to_string(engine.time().frameCount));
    }

    // Begins, waits `frames` frames, ends.
    ResumableTask Job(std::string name, int frames) {
        Note(name + " begins");
        // Every co_yield nullptr waits one frame; with 0 frames the task ends in its first step.
        // The name is taken by value because the coroutine still needs it after the caller's
        // string is gone.
        for (int i = 0; i < frames; ++i) co_yield nullptr;
        Note(name + " ends");
    }
    ResumableTask Failing(std::string name) {
        Note(name + " begins");
        co_yield nullptr;
        throw InvalidOperationException(name + " failed");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(0.1f);
    }
};

TEST_F(ResumableTaskQueueTest, NoSlotsIsAnArgumentError) {
    try {
        ResumableTaskQueue queue(0, [](const ResumableTaskQueue::Task&) { return TaskHandle{}; });
        FAIL() << "no error";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Must be at least one");
        EXPECT_EQ(error.ParamName(), "maxActive");
    }
}

struct OrderCase {
    std::uint32_t maxActive;
    std::vector<std::string> journal;
};

class QueueOrderTest : public ResumableTaskQueueTest, public ::testing::WithParamInterface<OrderCase> {};

// With one slot, a runs from frame 0 to 2, b from 2 to 5 and c from 5 to 6. With two, a and b
// start together and c takes over a's slot in frame 2, ending in frame 3 together with b.
TEST_P(QueueOrderTest, WaitingTasksStartInOrderInTheStepInWhichASlotFrees) {
    ResumableTaskQueue queue = Queue(GetParam().maxActive);
    queue.Run(Job("a", 2));
    queue.Run(Job("b", 3));
    queue.Run(Job("c", 1));
    Frames(6);
    EXPECT_THAT(journal, ElementsAreArray(GetParam().journal));
}

INSTANTIATE_TEST_SUITE_P(
    Slots, QueueOrderTest,
    ::testing::Values(
        OrderCase{1, {"a begins@0", "a ends@2", "b begins@2", "b ends@5", "c begins@5", "c ends@6"}},
        OrderCase{2, {"a begins@0", "b begins@0", "a ends@2", "c begins@2", "b ends@3", "c ends@3"}}),
    [](const auto& info) { return "max" + std::to_string(info.param.maxActive); });

TEST_F(ResumableTaskQueueTest, ATaskEndingInItsFirstStepFreesItsSlotWithinTheCallAndHandsItOn) {
    ResumableTaskQueue queue = Queue(1);
    queue.Run(Job("instant", 0));
    queue.Run(Job("long", 1)); // the slot is free again: starts inside this call
    queue.Run(Job("quick", 0));
    queue.Run(Job("last", 0));
    EXPECT_THAT(journal, ElementsAre("instant begins@0", "instant ends@0", "long begins@0"));
    Frames(1); // long ends; quick and last start and end within that same step
    EXPECT_THAT(journal, ElementsAre("instant begins@0", "instant ends@0", "long begins@0", "long ends@1",
                                     "quick begins@1", "quick ends@1", "last begins@1", "last ends@1"));
}

TEST_F(ResumableTaskQueueTest, AFailedOrStoppedTaskGivesItsSlotBack) {
    ResumableTaskQueue queue = Queue(1);
    queue.Run(Failing("failing"));
    queue.Run(Job("stopped", 5));
    queue.Run(Job("after", 0));
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("failing begins@0", "stopped begins@1"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, "failing failed");

    // Index 1 is "stopped", the second task started. The slot has to pass on inside this call, as
    // no tick follows: "after" begins and ends in frame 1.
    StopTask(host, started.at(1));
    EXPECT_THAT(journal,
                ElementsAre("failing begins@0", "stopped begins@1", "after begins@1", "after ends@1"));
    queue.Run(Job("next", 0)); // every slot is free again
    EXPECT_EQ(journal.back(), "next ends@1");
}

TEST(ResumableTaskQueueTeardownTest, TasksStillQueuedWhenTheOwnerGoesAreDroppedSafely) {
    std::vector<std::string> journal;
    // The lambda is a named variable outside the engine's block because a coroutine reads its
    // captures from the lambda object, which must outlive the tasks. The endless loop makes sure
    // that a task ends by being stopped.
    auto job = [&journal](std::string name) -> ResumableTask {
        journal.push_back(name + " begins");
        for (;;) co_yield nullptr;
    };
    std::optional<ResumableTaskQueue> queue;
    {
        Engine engine;
        Host& host = engine.scene().CreateObject("Host").AddComponent<Host>();
        queue.emplace(1, [owner = Ref<Host>(host)](ResumableTaskQueue::Task task) {
            if (!owner) throw InvalidOperationException("The host is gone");
            return StartTask(*owner, std::move(task));
        });
        queue->Run(job("running"));
        queue->Run(job("waiting"));
        engine.Tick(0.1f);
    } // the running task is stopped with its owner; the waiting one must not start
    EXPECT_THAT(journal, ElementsAre("running begins"));
    // The exception comes from the starter, so the queue did try to start the task. Had the slot
    // still been taken, the task would have been queued and nothing thrown.
    EXPECT_THROW(queue->Run(job("late")), InvalidOperationException); // the slot was given back
}

TEST_F(ResumableTaskQueueTest, TheInnerTasksWaitsReachTheEngineUnchanged) {
    ResumableTaskQueue queue = Queue(1);
    // The fixture is passed as a parameter, not captured: this temporary lambda is gone after the
    // statement, while parameters live on in the coroutine. Half a second is five frames of 0.1 s;
    // a wait cut down to one frame would give @1.
    queue.Run([](ResumableTaskQueueTest& test) -> ResumableTask {
        co_yield WaitForSeconds{0.5f};
        test.Note("after half a second");
    }(*this));
    Frames(6);
    EXPECT_THAT(journal, ElementsAre("after half a second@5"));
}

} // namespace
