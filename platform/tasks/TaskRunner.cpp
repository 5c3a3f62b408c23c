/*
 * Drives started tasks, each a stack of step sequences whose top is the one being stepped. Start
 * takes the first step at once; later, RunPass picks the tasks whose wait is over and hands them
 * to Advance, which steps until a value to wait on comes out and SetWait records it. End marks a
 * task ended and destroys its stack, but the entry stays in _tasks until a pass or the
 * end-of-frame sweep erases it. Task code may start or stop other tasks while it runs or unwinds,
 * so the loops that step or end tasks walk a copied or moved-out list.
 */
#include "platform/tasks/TaskRunner.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Platform {

bool TaskHandle::IsRunning() const {
    // The task may be erased already, or ended and still listed; both count as not running.
    const auto task = _task.lock();
    return task && !task->ended;
}

TaskRunner::TaskRunner(Engine& engine) : _engine(engine) {
    _passHook = engine.AddFrameHook(FramePhase::Tasks, [this] { RunPass(); });
    // Last look before destroyed objects' memory goes: no frame may outlive its owner.
    _sweepHook = engine.AddFrameHook(FramePhase::EndOfFrame, [this] { StopOrphans(); });
}

TaskRunner::~TaskRunner() {
    _engine.RemoveFrameHook(_passHook);
    _engine.RemoveFrameHook(_sweepHook);
    // Frames may start tasks as they unwind; those end here too.
    while (!_tasks.empty()) {
        // Moved out because a task started by an unwinding frame would grow _tasks and invalidate
        // this loop's iterators.
        auto tasks = std::move(_tasks);
        _tasks.clear();
        for (auto& task : tasks) End(*task);
    }
}

TaskHandle TaskRunner::Start(Component& owner, ResumableTask task) {
    return Start(owner, std::make_shared<ResumableTask>(std::move(task)));
}

TaskHandle TaskRunner::Start(Component& owner, std::shared_ptr<StepSequence> sequence) {
    if (!sequence) throw ArgumentNullException("task");
    if (!owner.IsAlive())
        throw InvalidOperationException("A task cannot start on '" + owner.name() + "': it is destroyed");
    if (!owner.gameObject().activeInHierarchy())
        throw InvalidOperationException("A task cannot start on '" + owner.name() +
                                        "': its object is inactive");
    auto task = std::make_shared<RunningTask>();
    task->owner = Ref<Component>(owner);
    task->stack.push_back(std::move(sequence));
    // Listed before its first step, so a StopAll made from inside that step finds it.
    _tasks.push_back(task);
    Advance(*task);
    return TaskHandle(task);
}

void TaskRunner::Stop(const TaskHandle& handle) {
    // Stopping an ended task again has no effect, since its stack is empty by then.
    if (const auto task = handle._task.lock()) End(*task);
}

void TaskRunner::StopAll(const Component& owner) {
    // Copied because a destroyed frame may start a task and grow _tasks during the loop.
    const auto tasks = _tasks;
    for (const auto& task : tasks)
        if (task->owner.get() == &owner) End(*task);
}

std::size_t TaskRunner::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const auto& task) { return !task->ended; }));
}

void TaskRunner::RunPass() {
    _passing.assign(_tasks.begin(), _tasks.end()); // tasks started during the pass wait for the next one
    for (const auto& task : _passing) {
        if (task->ended) continue;
        // Checked before the wait, so a task with a long wait left ends now and not when it is
        // due.
        if (!OwnerCanRun(*task)) {
            End(*task);
            continue;
        }
        // A task that already stepped in this frame is held back: one that yields an empty value
        // in frame 10, before the pass, resumes in the pass of frame 11.
        if (task->waitingSinceFrame >= _engine.time().frameCount || !WaitIsOver(*task)) continue;
        Advance(*task);
    }
    // Dropping these references lets the erase below free ended tasks; the vector keeps its
    // capacity for the next pass.
    _passing.clear();
    std::erase_if(_tasks, [](const auto& task) { return task->ended; });
}

void TaskRunner::StopOrphans() {
    _checking.assign(_tasks.begin(), _tasks.end());
    for (const auto& task : _checking)
        if (!task->ended && !OwnerCanRun(*task)) End(*task);
    _checking.clear();
    std::erase_if(_tasks, [](const auto& task) { return task->ended; });
}

bool TaskRunner::OwnerCanRun(const RunningTask& task) {
    const Component* owner = task.owner.get();
    // An inactive object ends the task rather than pausing it, so activating the object again does
    // not bring the task back.
    return owner && owner->gameObject().activeInHierarchy();
}

void TaskRunner::End(RunningTask& task) {
    task.ended = true;
    // Destroying a coroutine frame while it executes is undefined behaviour, so only the flag is
    // set here.
    if (task.running) return; // the step in progress finishes first; Advance ends it
    // Moved out first: unwinding frames may start or stop other tasks.
    auto stack = std::move(task.stack);
    task.stack.clear();
    task.operation.reset();
    while (!stack.empty()) stack.pop_back(); // innermost first
}

// Steps the top sequence until a wait comes out or the stack is empty. When P yields C, the stack
// goes from [P] to [P, C]; once C's MoveNext returns false, C is popped and P is stepped again in
// the same call.
void TaskRunner::Advance(RunningTask& task) {
    task.running = true;
    try {
        while (!task.ended) {
            const std::shared_ptr<StepSequence> top = task.stack.back();
            const bool goesOn = top->MoveNext();
            // The task was stopped from inside its own step: the value it yielded is dropped and
            // End runs below.
            if (task.ended) break;
            if (!goesOn) {
                task.stack.pop_back();
                if (task.stack.empty()) task.ended = true;
                continue; // the parent goes on within this step
            }
            const StepValue& value = top->Current();
            // A null sequence fails this test and reaches SetWait, where it counts as a one-frame
            // wait.
            if (const auto* nested = std::get_if<std::shared_ptr<StepSequence>>(&value); nested && *nested) {
                // Without this check a sequence that yields itself would be stepped as its own
                // child.
                if (std::find(task.stack.begin(), task.stack.end(), *nested) != task.stack.end())
                    throw InvalidOperationException("A task cannot wait on a step sequence it is running");
                task.stack.push_back(*nested);
                continue; // a nested sequence takes its first step at once
            }
            SetWait(task, value);
            break;
        }
    } catch (const std::exception& error) {
        // An error in a nested sequence ends the whole task; the parent sequences get no chance to
        // catch it.
        task.ended = true;
        _engine.log().Exception(error, task.owner.get());
    }
    // Must be cleared before End, which returns early while it is set and would leave the stack in
    // place.
    task.running = false;
    if (task.ended) End(task);
}

void TaskRunner::SetWait(RunningTask& task, const StepValue& value) {
    const Time& time = _engine.time();
    task.waitingSinceFrame = time.frameCount;
    task.operation.reset();
    task.wait = RunningTask::Wait::NextFrame;
    if (const auto* seconds = std::get_if<WaitForSeconds>(&value)) {
        task.wait = RunningTask::Wait::ScaledTime;
        // At time 2.0 a wait of 0.5 is due at 2.5. A zero or negative wait still lasts until a
        // later frame, because RunPass checks waitingSinceFrame first.
        task.due = time.time + seconds->seconds;
    } else if (const auto* real = std::get_if<WaitForSecondsRealtime>(&value)) {
        task.wait = RunningTask::Wait::RealTime;
        task.due = time.realtimeSinceStartup + real->seconds;
    } else if (const auto* operation = std::get_if<std::shared_ptr<AsyncOperation>>(&value);
               operation && *operation) {
        task.wait = RunningTask::Wait::Operation;
        task.operation = *operation;
    }
}

bool TaskRunner::WaitIsOver(const RunningTask& task) const {
    // Frame times are 32-bit floats: three frames of 0.1 s must end a wait of 0.3 s.
    constexpr double kTimeEpsilon = 1e-5;
    switch (task.wait) {
    case RunningTask::Wait::NextFrame:
        return true;
    case RunningTask::Wait::ScaledTime:
        return _engine.time().time + kTimeEpsilon >= task.due;
    case RunningTask::Wait::RealTime:
        return _engine.time().realtimeSinceStartup + kTimeEpsilon >= task.due;
    case RunningTask::Wait::Operation:
        return task.operation->IsDone();
    }
    return true;
}

TaskHandle StartTask(Component& owner, ResumableTask task) {
    return owner.engine().GetService<TaskRunner>().Start(owner, std::move(task));
}

TaskHandle StartTask(Component& owner, std::shared_ptr<StepSequence> task) {
    return owner.engine().GetService<TaskRunner>().Start(owner, std::move(task));
}

// The owner only leads to the engine here: the handle's task is stopped even when another
// component owns it.
void StopTask(Component& owner, const TaskHandle& handle) {
    owner.engine().GetService<TaskRunner>().Stop(handle);
}

} // namespace Zelvane::Platform
