#pragma once
// A resumable unit of work. A subclass supplies its body as a step sequence
// (RoutineUpdate); the routine wraps it in a status machine, keeps errors raised by
// the body from reaching its driver, runs completion hooks, and lets the body wait
// on child routines and asynchronous operations by producing them as step values.
// A routine is itself a step sequence, so routines nest and any driver of step
// sequences can run them. Bodies are usually coroutines (Platform::ResumableTask):
//
//   std::shared_ptr<StepSequence> RoutineUpdate() override { return std::make_shared<ResumableTask>(Body());
//   } ResumableTask Body() { co_yield child; co_yield request; }  // waits for each to end
//
//   NotStarted --first step--> Processing --body ends--> Completed (_update, then _callback)
//   any unfinished state --body raises--> Error (_exceptionHandler, then _update)
//   NotStarted/Processing/Canceled --OnForcedCompleteInternal--> ForcedProcessing
//   any --Reset--> NotStarted
// Error, Completed and Canceled are finished: stepping them returns false and runs nothing.
// Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "package/Logger.h"
#include "platform/tasks/StepSequence.h"

namespace Zelvane::Routines {

class Routine : public Platform::StepSequence {
public:
    using StepValue = Platform::StepValue;

    enum class RoutineStatus : std::int32_t {
        NotStarted = 0,
        Processing = 1,
        ForcedProcessing = 2,
        Error = 3,
        Completed = 4,
        Canceled = 5,
    };

    using ExceptionHandler = std::function<void(std::exception_ptr, Routine&)>;

    // The package's routine logger: "ROUTINE▶", orange, bold.
    static Package::Logger& Logger();
    // Writes the routine error report to the routine logger at error level.
    static void DefaultExceptionHandler(std::exception_ptr exception, Routine& routine);

    bool IsError() const { return _status == RoutineStatus::Error; }
    bool IsComplete() const { return _status == RoutineStatus::Completed; }
    bool IsCanceled() const { return _status == RoutineStatus::Canceled; }
    RoutineStatus Status() const { return _status; }
    // The error that stopped the routine, or null.
    std::exception_ptr Exception() const { return _exception; }

    // One step; false once the routine has ended.
    bool MoveNext() override;
    // Always null: a routine produces no step values of its own.
    const StepValue& Current() const override;
    // Back to NotStarted; the next step asks RoutineUpdate for a new body. The update
    // hook and the creation stack trace stay; the callback and the handler do not.
    void Reset() override;

    // Run when the routine completes; cleared by Reset.
    void SetCallback(std::function<void()> callback) { _callback = std::move(callback); }
    // Run after each state change and after each step that goes on.
    void SetUpdate(std::function<void()> update) { _update = std::move(update); }
    void SetExceptionHandler(ExceptionHandler handler) { _exceptionHandler = std::move(handler); }
    // Records the caller's stack, shown in this routine's error reports.
    void CreationStackTrace();

    // Switches to forced processing: children met as step values are forced too, and
    // asynchronous operations met as step values must be of a forcible type.
    void OnForcedCompleteInternal();
    const std::string& GetCreationStackTraceInternal() const { return _creationStackTrace; }

protected:
    Routine() = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    // The body, or null for a routine with nothing to do.
    virtual std::shared_ptr<StepSequence> RoutineUpdate() = 0;
    // Run when the routine enters forced processing.
    virtual void OnForcedComplete() {}

private:
    bool IsFinished() const {
        return _status == RoutineStatus::Error || _status == RoutineStatus::Completed ||
               _status == RoutineStatus::Canceled;
    }
    void SetupCompleted();
    bool DeepMoveNext(StepSequence& sequence);
    void RunUpdate() const;

    RoutineStatus _status = RoutineStatus::NotStarted;
    std::exception_ptr _exception;
    std::shared_ptr<StepSequence> _routine;
    std::function<void()> _callback;
    std::function<void()> _update;
    ExceptionHandler _exceptionHandler = &Routine::DefaultExceptionHandler;
    std::string _creationStackTrace;
};

} // namespace Zelvane::Routines
