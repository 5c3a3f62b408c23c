#pragma once
// The handle of a started resumable task: stop it through the task runner, or
// ask whether it still runs. A handle outlives its task safely.

#include <memory>

namespace Zelvane::Platform {

namespace Detail {
struct RunningTask;
}

class TaskHandle {
public:
    TaskHandle() = default;

    // True when the handle names a task, running or ended.
    explicit operator bool() const { return _named; }
    bool IsRunning() const;

private:
    friend class TaskRunner;
    explicit TaskHandle(std::weak_ptr<Detail::RunningTask> task) : _task(std::move(task)), _named(true) {}
    std::weak_ptr<Detail::RunningTask> _task;
    bool _named = false;
};

} // namespace Zelvane::Platform
