#pragma once
// One thread that runs one job at a time, so a slow detection never holds up the
// frame thread: the frame thread starts a job when the worker is idle and picks up
// the finished job on a later frame. Joined when destroyed.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Zelvane::Platform::Vision {

class DetectionWorker {
public:
    DetectionWorker();
    ~DetectionWorker();
    DetectionWorker(const DetectionWorker&) = delete;
    DetectionWorker& operator=(const DetectionWorker&) = delete;

    // Starts `job` unless one is still running or finished but not collected; never waits.
    bool TryStart(std::function<void()> job);
    // True once, after the started job has finished: what it wrote is then safe to read.
    bool Collect();
    // Waits for the running job, if any (tests and shutdown).
    void Wait();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::function<void()> _job;
    bool _busy = false, _finished = false, _stopping = false;
    std::thread _thread;
};

} // namespace Zelvane::Platform::Vision
