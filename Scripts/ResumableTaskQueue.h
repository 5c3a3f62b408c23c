#pragma once
// Runs resumable tasks with at most `maxActive` of them active at a time; a task
// handed in while every slot is taken waits in a first-in, first-out queue and
// starts as soon as a running one ends, inside the step in which it ended.
//
// A slot is taken when the wrapped task takes its first step, so the task
// starter must run that step at once (as the engine's task start does). A slot
// is given back however the task ends: it finishes, it fails, or it is stopped
// from outside (its owner destroyed or switched off).
//
// The task starter usually starts the wrapper on the owning component. A slot
// given back while the owner is being destroyed still calls it, so let it hold
// the owner through a Ref and refuse once the owner is gone:
//
//     ResumableTaskQueue queue(2, [owner = Ref<Loader>(this)](ResumableTaskQueue::Task task) {
//         if (!owner) throw InvalidOperationException("The loader is gone");
//         return StartTask(*owner, std::move(task));
//     });

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/tasks/ResumableTask.h"
#include "platform/tasks/TaskHandle.h"

namespace Zelvane::Calendar {

class ResumableTaskQueue {
public:
    using Task = std::shared_ptr<Platform::StepSequence>;
    using TaskStarter = std::function<Platform::TaskHandle(Task)>;

    // Fails with an argument error "Must be at least one" naming "maxActive" when it is 0.
    ResumableTaskQueue(std::uint32_t maxActive, TaskStarter taskStarter);

    void Run(Task task);
    void Run(Platform::ResumableTask task);

private:
    // Shared with the running wrappers, which may outlive the queue.
    struct State {
        std::uint32_t maxActive;
        TaskStarter taskStarter;
        std::deque<Task> queue;
        std::uint32_t numActive = 0;
    };
    class Slot;

    static void Run(const std::shared_ptr<State>& state, Task task);
    static Platform::ResumableTask TaskRunner(std::shared_ptr<State> state, Task task);

    std::shared_ptr<State> _state;
};

} // namespace Zelvane::Calendar
