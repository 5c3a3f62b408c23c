#include "Scripts/ResumableTaskQueue.h"

#include "platform/core/Errors.h"

namespace Zelvane::Calendar {

using namespace Platform;

// One taken slot. Released by the wrapper when its task finishes; otherwise
// (the task failed, or the wrapper was stopped and its frame destroyed) by the
// destructor, so no ending keeps a slot.
class ResumableTaskQueue::Slot {
public:
    explicit Slot(std::shared_ptr<State> state) : _state(std::move(state)) { ++_state->numActive; }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    void Release() {
        _released = true;
        --_state->numActive;
        HandOn();
    }

    ~Slot() {
        if (_released) return;
        --_state->numActive;
        try {
            HandOn();
        } catch (...) {
            // The starter refused (its owner is gone); HandOn put the task back.
        }
    }

private:
    void HandOn() {
        if (_state->queue.empty()) return;
        Task next = std::move(_state->queue.front());
        _state->queue.pop_front();
        try {
            Run(_state, next);
        } catch (...) {
            _state->queue.push_front(std::move(next));
            throw;
        }
    }

    std::shared_ptr<State> _state;
    bool _released = false;
};

ResumableTaskQueue::ResumableTaskQueue(std::uint32_t maxActive, TaskStarter taskStarter) {
    if (maxActive == 0) throw ArgumentException("Must be at least one", "maxActive");
    if (!taskStarter) throw ArgumentNullException("taskStarter");
    _state = std::make_shared<State>(State{maxActive, std::move(taskStarter), {}, 0});
}

void ResumableTaskQueue::Run(Task task) {
    if (!task) throw ArgumentNullException("task");
    Run(_state, std::move(task));
}

void ResumableTaskQueue::Run(ResumableTask task) { Run(std::make_shared<ResumableTask>(std::move(task))); }

void ResumableTaskQueue::Run(const std::shared_ptr<State>& state, Task task) {
    if (state->numActive < state->maxActive)
        state->taskStarter(std::make_shared<ResumableTask>(TaskRunner(state, std::move(task))));
    else
        state->queue.push_back(std::move(task));
}

ResumableTask ResumableTaskQueue::TaskRunner(std::shared_ptr<State> state, Task task) {
    Slot slot(state);
    while (task->MoveNext()) co_yield task->Current();
    slot.Release();
}

} // namespace Zelvane::Calendar
