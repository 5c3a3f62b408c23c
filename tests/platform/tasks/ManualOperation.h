#pragma once
// An async operation the test finishes by hand, optionally with a failure.

#include <atomic>
#include <exception>
#include <string>
#include <vector>

#include "platform/tasks/AsyncOperation.h"

namespace Zelvane::Platform::Testing {

class ManualOperation : public AsyncOperation {
public:
    void Finish(std::exception_ptr error = nullptr) {
        _failure = std::move(error);
        _done = true;
    }
    bool IsDone() const override { return _done; }
    std::exception_ptr Failure() const override { return _failure; }

private:
    std::atomic<bool> _done = false;
    std::exception_ptr _failure;
};

// Writes a line when destroyed: shows that a coroutine frame was unwound.
struct FrameGuard {
    std::vector<std::string>* journal;
    const char* text;
    ~FrameGuard() { journal->push_back(text); }
};

} // namespace Zelvane::Platform::Testing
