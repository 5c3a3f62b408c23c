/*
 * Checks coroutine tasks that start running when called, suspend on an operation and go on during
 * a later Engine::Tick. The tests call a Worker's coroutines, finish a ManualOperation by hand and
 * then tick, because finishing only sets a flag that the engine's task pass has to notice. Worker
 * writes its callbacks and task steps with their frame number into a journal, so the order of the
 * lines shows where in a frame a task resumed. FrameGuard covers the opposite outcome: its line
 * appears when a coroutine frame is destroyed.
 */
#include "platform/tasks/AsyncTask.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ManualOperation.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using Testing::FrameGuard;
using Testing::ManualOperation;

namespace {

class Worker : public Component {
public:
    // Must be set before the first tick: Update and LateUpdate write through it on every frame
    // without a null check.
    std::vector<std::string>* journal = nullptr;
    void Note(const std::string& what) {
        journal->push_back(what + "@" + std::to_string(engine().time().frameCount));
    }

    AsyncTask<int> Wait(ManualOperation& operation, int result) {
        Note("wait");
        co_await operation;
        Note("resumed");
        co_return result;
    }

    AsyncTask<int> Twice(ManualOperation& first, ManualOperation& second) {
        const int a = co_await Wait(first, 1);
        const int b = co_await Wait(second, 2);
        Note("sum");
        co_return a + b;
    }

    AsyncTask<std::string> Catching(ManualOperation& operation) {
        try {
            co_await Wait(operation, 0);
        } catch (const InvalidOperationException& error) {
            co_return std::string("caught: ") + error.what();
        }
        co_return std::string("no error");
    }

    // The shared_ptr is copied into the coroutine frame and keeps the operation alive with it,
    // while frames is only a reference and must outlive the task. A frame destroyed while
    // suspended leaves just the guard's line; a resumed one would write its own line first.
    AsyncTask<> Guarded(std::shared_ptr<ManualOperation> operation, std::vector<std::string>& frames) {
        FrameGuard guard{&frames, "unwound"};
        co_await operation;
        frames.push_back("resumed after owner died");
    }

protected:
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

// A task of one component awaiting a task of another.
AsyncTask<std::string> Awaits(Worker& self, AsyncTask<> other) {
    // Cancellation arrives as an exception at the co_await. Returning its text makes it this
    // task's ordinary result, which the test can compare.
    try {
        co_await other;
    } catch (const OperationCanceledException& error) {
        co_return std::string(error.what());
    }
    co_return std::string("finished");
}

AsyncTask<int> Immediate(int value) { co_return value; }

AsyncTask<> NoEngine(ManualOperation& operation) { co_await operation; }

struct AsyncTaskTest : ::testing::Test {
    AsyncTaskTest() {
        engine.log().setEchoToStderr(false);
        worker.journal = &journal;
    }
    // Declared before the engine, so it is destroyed after it and components can write to it for
    // as long as they exist.
    std::vector<std::string> journal;
    Engine engine;
    SceneObject& object = engine.scene().CreateObject("Worker");
    Worker& worker = object.AddComponent<Worker>();
};

TEST_F(AsyncTaskTest, RunsAtOnceUpToItsFirstWaitAndResumesAtTheTaskMoment) {
    ManualOperation operation;
    AsyncTask<int> task = worker.Wait(operation, 7);
    EXPECT_THAT(journal, ElementsAre("wait@0"));
    EXPECT_FALSE(task.IsCompleted());
    // Asking too early throws; Result does not block until the value is there.
    EXPECT_THROW(task.Result(), InvalidOperationException);

    // The operation is still open in this tick, so frame 1 holds no task line. Once finished, it
    // lets the task go on in frame 2, between Update and LateUpdate.
    engine.Tick(0.1f);
    operation.Finish();
    engine.Tick(0.1f);
    EXPECT_THAT(journal,
                ElementsAre("wait@0", "Update@1", "LateUpdate@1", "Update@2", "resumed@2", "LateUpdate@2"));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 7);
}

TEST_F(AsyncTaskTest, AwaitingSomethingFinishedDoesNotSuspend) {
    ManualOperation done;
    done.Finish();
    AsyncTask<int> task = worker.Wait(done, 3);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 3);

    // Immediate has already returned when it is awaited, so outer also completes inside its own
    // call: 1 + 41 = 42 without a tick.
    auto outer = [](Worker& self) -> AsyncTask<int> { co_return 1 + co_await Immediate(41); };
    EXPECT_EQ(outer(worker).Result(), 42);
}

TEST_F(AsyncTaskTest, AChildFinishingInAPassLetsItsAwaiterGoOnInTheSamePass) {
    ManualOperation first, second;
    AsyncTask<int> task = worker.Twice(first, second);
    // In frame 1 the first Wait returns 1 and Twice starts the second Wait in that same pass,
    // hence "wait@1". Frame 2 then brings both "resumed" and "sum", and 1 + 2 gives 3.
    first.Finish();
    engine.Tick(0.1f);
    second.Finish();
    engine.Tick(0.1f);
    std::erase_if(journal, [](const std::string& line) {
        return line.starts_with("Update") || line.starts_with("Late");
    });
    EXPECT_THAT(journal, ElementsAre("wait@0", "resumed@1", "wait@1", "resumed@2", "sum@2"));
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(AsyncTaskTest, AnOperationsFailureIsRaisedInTheAwaiterAndPassesUpTheChain) {
    ManualOperation operation;
    AsyncTask<std::string> caught = worker.Catching(operation);
    ManualOperation failing;
    AsyncTask<int> uncaught = worker.Twice(failing, operation);

    // Both operations fail before the one tick. Catching handles its error, while Twice has no
    // handler and faults at its first co_await, so it never waits on its second operation or
    // reaches "sum".
    operation.Finish(std::make_exception_ptr(InvalidOperationException("transfer broke")));
    failing.Finish(std::make_exception_ptr(InvalidOperationException("first broke")));
    engine.Tick(0.1f);
    EXPECT_EQ(caught.Result(), "caught: transfer broke");
    EXPECT_TRUE(uncaught.IsFaulted());
    EXPECT_THROW(uncaught.Result(), InvalidOperationException);
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("sum@1")));
}

TEST_F(AsyncTaskTest, ATaskWhoseOwnerIsDestroyedIsAbandonedAndItsAwaiterIsCancelled) {
    std::vector<std::string> frames;
    auto operation = std::make_shared<ManualOperation>();
    SceneObject& otherObject = engine.scene().CreateObject("Other");
    Worker& other = otherObject.AddComponent<Worker>();
    // A new Worker has no journal of its own, and its Update runs in the coming tick.
    other.journal = &journal;

    AsyncTask<> doomed = other.Guarded(operation, frames);
    AsyncTask<std::string> awaiting = Awaits(worker, doomed);
    engine.scene().Destroy(otherObject);
    engine.Tick(0.1f); // abandoned at the end of the frame, before the memory goes
    EXPECT_THAT(frames, ElementsAre("unwound"));
    EXPECT_TRUE(doomed.IsCanceled());

    // Finishing after the owner is gone must not wake the destroyed frame: frames keeps its single
    // line.
    operation->Finish();
    engine.Tick(0.1f);
    EXPECT_THAT(frames, ElementsAre("unwound"));
    EXPECT_EQ(awaiting.Result(), "The awaited task was abandoned");
}

TEST_F(AsyncTaskTest, TasksStillWaitingAtShutdownAreUnwound) {
    std::vector<std::string> frames;
    {
        Engine scoped;
        SceneObject& holder = scoped.scene().CreateObject("Holder");
        Worker& owner = holder.AddComponent<Worker>();
        owner.journal = &journal;
        // The operation never finishes, so only the end of the engine can end this task. frames
        // lives outside the block to receive the guard's line.
        AsyncTask<> task = owner.Guarded(std::make_shared<ManualOperation>(), frames);
        AsyncTask<std::string> parent = Awaits(owner, task);
        scoped.Tick(0.1f);
        EXPECT_TRUE(frames.empty());
    }
    EXPECT_THAT(frames, ElementsAre("unwound"));
}

TEST_F(AsyncTaskTest, WaitingWithoutAnEngineFails) {
    ManualOperation operation;
    // NoEngine receives no component that could lead it to an engine. The failed wait is stored in
    // the task and does not escape from the call; Result raises it.
    AsyncTask<> task = NoEngine(operation);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), InvalidOperationException);
}

TEST_F(AsyncTaskTest, AwaitingOneTaskFromTwoTasksFails) {
    ManualOperation operation;
    AsyncTask<int> shared = worker.Wait(operation, 1);
    // The task is passed by value, so both callers hold handles to the same running coroutine.
    auto await = [](Worker& self, AsyncTask<int> task) -> AsyncTask<int> { co_return co_await task; };
    AsyncTask<int> first = await(worker, shared);
    AsyncTask<int> second = await(worker, shared);
    // The second awaiter is refused at once, and the first one keeps its place and still gets the
    // result.
    EXPECT_THROW(second.Result(), InvalidOperationException);
    operation.Finish();
    engine.Tick(0.1f);
    EXPECT_EQ(first.Result(), 1);
}

} // namespace
