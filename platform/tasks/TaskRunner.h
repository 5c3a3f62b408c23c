#pragma once
// The engine service that runs resumable tasks.
//
// Start runs the task's first step at once, inside the call. After that the
// runner resumes each task at the FramePhase::Tasks moment of a later frame
// (after every component's Update, before delayed calls and tweens), once its
// wait is over: the next frame for an empty value, the first pass at least the
// given scaled or real seconds later, the first pass that finds an awaited
// operation done. A nested step sequence takes its first step at once, and when
// it ends its parent goes on within the same step. Tasks resume in the order in
// which they were started.
//
// Every task is owned by a component. A task whose owner is destroyed, or whose
// owner's object is no longer active, ends quietly: it is stopped at the next
// task pass or at the end of the frame, whichever comes first, before the
// owner's memory is released. A task whose step fails ends; the error goes to
// the engine log with the owner as context. Stopping a task destroys its
// coroutine frames at once (a task stopped from inside its own step ends when
// that step returns).

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FramePhase.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/tasks/ResumableTask.h"
#include "platform/tasks/TaskHandle.h"

namespace Zelvane::Platform {

namespace Detail {
struct RunningTask {
    enum class Wait { NextFrame, ScaledTime, RealTime, Operation };

    Ref<Component> owner;
    std::vector<std::shared_ptr<StepSequence>> stack; // outermost first
    Wait wait = Wait::NextFrame;
    double due = 0;
    std::shared_ptr<AsyncOperation> operation;
    long waitingSinceFrame = 0;
    bool running = false;
    bool ended = false;
};
} // namespace Detail

class TaskRunner : public Service {
public:
    explicit TaskRunner(Engine& engine);
    ~TaskRunner() override;

    // Fails with an invalid-operation error when `owner` is destroyed or its object inactive.
    TaskHandle Start(Component& owner, std::shared_ptr<StepSequence> task);
    TaskHandle Start(Component& owner, ResumableTask task);
    // Does nothing for an empty handle or an ended task.
    void Stop(const TaskHandle& handle);
    void StopAll(const Component& owner);
    std::size_t RunningCount() const;

private:
    using RunningTask = Detail::RunningTask;

    void RunPass();
    void StopOrphans();
    void Advance(RunningTask& task);
    void SetWait(RunningTask& task, const StepValue& value);
    bool WaitIsOver(const RunningTask& task) const;
    static bool OwnerCanRun(const RunningTask& task);
    static void End(RunningTask& task);

    Engine& _engine;
    std::vector<std::shared_ptr<RunningTask>> _tasks;
    // Reused by every pass, so a frame allocates nothing.
    std::vector<std::shared_ptr<RunningTask>> _passing;
    std::vector<std::shared_ptr<RunningTask>> _checking;
    FrameHookId _passHook = 0;
    FrameHookId _sweepHook = 0;
};

// The engine's task start of the owning component.
TaskHandle StartTask(Component& owner, ResumableTask task);
TaskHandle StartTask(Component& owner, std::shared_ptr<StepSequence> task);
void StopTask(Component& owner, const TaskHandle& handle);

} // namespace Zelvane::Platform
