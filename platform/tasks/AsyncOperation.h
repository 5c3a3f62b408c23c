#pragma once
// Something that finishes on its own, possibly on another thread (an HTTP
// transfer, a file fetch). Tasks wait on it by polling IsDone on the main
// thread; work done elsewhere is handed to that thread before IsDone tells of it.

#include <exception>

namespace Zelvane::Platform {

class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    virtual bool IsDone() const = 0;
    // 0..1; 1 once done.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    // The error an async task awaiting this operation fails with, or null when
    // it ended well. Read only once IsDone() is true.
    virtual std::exception_ptr Failure() const { return nullptr; }
};

} // namespace Zelvane::Platform
