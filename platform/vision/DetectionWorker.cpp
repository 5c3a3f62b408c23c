/*
 * Passes single jobs to a thread through flags guarded by one mutex: TryStart sets _busy, Run
 * turns it into _finished, and Collect clears that, which frees the slot for the next job.
 */
#include "platform/vision/DetectionWorker.h"

namespace Zelvane::Platform::Vision {

DetectionWorker::DetectionWorker() : _thread([this] { Run(); }) {}

DetectionWorker::~DetectionWorker() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

bool DetectionWorker::TryStart(std::function<void()> job) {
    {
        const std::lock_guard lock(_mutex);
        if (_busy || _finished) return false;
        _job = std::move(job);
        _busy = true;
    }
    _changed.notify_all();
    return true;
}

bool DetectionWorker::Collect() {
    const std::lock_guard lock(_mutex);
    if (!_finished) return false;
    _finished = false;
    return true;
}

void DetectionWorker::Wait() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_busy; });
}

void DetectionWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || (_busy && _job); });
        if (_stopping) return;
        std::function<void()> job = std::move(_job);
        _job = nullptr;
        // Unlocked while the job works, so TryStart and Collect can return at once. The job must
        // not let an exception escape: one leaving the thread function terminates the process.
        lock.unlock();
        job();
        lock.lock();
        _busy = false;
        _finished = true;
        _changed.notify_all();
    }
}

} // namespace Zelvane::Platform::Vision
