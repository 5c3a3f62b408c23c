/*
 * Resumes the coroutine one step at a time and exposes what it last yielded, with a shared empty
 * value for a task that was moved from.
 */
#include "platform/tasks/ResumableTask.h"

#include "platform/core/Errors.h"

namespace Zelvane::Platform {

namespace {
const StepValue kNothing{};
}

bool ResumableTask::MoveNext() {
    if (!_handle || _handle.done()) return false;
    promise_type& promise = _handle.promise();
    promise.current = std::monostate{};
    _handle.resume();
    // After an error the coroutine is already done, so the next MoveNext returns false.
    if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
    return !_handle.done();
}

const StepValue& ResumableTask::Current() const { return _handle ? _handle.promise().current : kNothing; }

void ResumableTask::Reset() {
    throw NotSupportedException("A resumable task written as a coroutine cannot start over");
}

} // namespace Zelvane::Platform
