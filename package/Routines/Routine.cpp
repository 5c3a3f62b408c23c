/*
 * Runs a body sequence one step at a time and turns its outcome into a status, hook calls and a
 * return value. MoveNext fetches the body when it holds none, and DeepMoveNext first waits on the
 * value the body last produced; the step then goes on, completes or fails. Forced processing
 * spreads from parent to child when the parent meets the child. Hooks may call back into the
 * routine, so the status is set before they run and each is called through a local copy.
 */
#include "package/Routines/Routine.h"

#include "package/ExceptionHelper.h"
#include "package/Routines/AsyncOperationExtensions.h"
#include "package/StackTraceUtility.h"
#include "platform/core/Errors.h"
#include "platform/stack/CallStack.h"
#include "platform/stack/StackRecord.h"
#include "platform/stack/TypeName.h"

namespace Zelvane::Routines {

Package::Logger& Routine::Logger() {
    // Per thread: logging builds its text in the logger, and each engine runs on its own thread.
    static thread_local Package::Logger logger("ROUTINE▶", Platform::Color{1.0f, 165.0f / 255.0f, 0.0f, 1.0f},
                                               Text::FontStyle::Bold);
    return logger;
}

void Routine::DefaultExceptionHandler(std::exception_ptr exception, Routine& routine) {
    Logger().Log(Package::ExceptionHelper::Messages::CreateExceptionMessageForRoutine(routine, exception),
                 Package::LogType::Error);
}

bool Routine::MoveNext() {
    if (IsFinished()) return false;
    if (!_routine) {
        _routine = RoutineUpdate();
        if (!_routine) {
            SetupCompleted();
            return false;
        }
        // A routine forced before its first step keeps that status, so what its body waits on is
        // still treated as forced.
        if (_status != RoutineStatus::ForcedProcessing) {
            _status = RoutineStatus::Processing;
            RunUpdate();
        }
    }

    // Only the body's step is guarded: errors of the handler or the hooks reach the caller.
    const std::shared_ptr<StepSequence> body = _routine; // a hook may reset the routine
    bool goesOn = false;
    std::exception_ptr failure;
    try {
        goesOn = DeepMoveNext(*body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _exception = failure;
        _status = RoutineStatus::Error;
        // The handler may call Reset, which replaces _exceptionHandler; the copy keeps the running
        // function alive.
        const ExceptionHandler handler = _exceptionHandler;
        handler(failure, *this);
        RunUpdate();
        return false;
    }
    if (goesOn) {
        RunUpdate();
        return true;
    }
    if (_status != RoutineStatus::Canceled) SetupCompleted();
    return false;
}

// Looks at the value already produced before advancing, so the body resumes only when its wait is
// over. A child that yields two plain values holds the parent for two steps; in the third the
// child ends and the body resumes within the same call.
bool Routine::DeepMoveNext(StepSequence& sequence) {
    const StepValue& value = sequence.Current();
    if (const auto* produced = std::get_if<std::shared_ptr<StepSequence>>(&value); produced && *produced) {
        // A plain step sequence is not run: it counts like any other value.
        const std::shared_ptr<StepSequence> nested = *produced; // stays alive while it steps
        if (auto* child = dynamic_cast<Routine*>(nested.get())) {
            // Limited to these two states because forcing a failed child would raise, and forcing
            // a canceled one would set it running again.
            if ((child->_status == RoutineStatus::NotStarted ||
                 child->_status == RoutineStatus::Processing) &&
                _status == RoutineStatus::ForcedProcessing)
                child->OnForcedCompleteInternal();
            // A child that fails has reported its own error; the parent goes on.
            if (!child->IsFinished() && child->MoveNext()) return true;
        }
    } else if (const auto* awaited = std::get_if<std::shared_ptr<Platform::AsyncOperation>>(&value);
               awaited && *awaited) {
        const std::shared_ptr<Platform::AsyncOperation> operation = *awaited;
        // Tested before IsDone, so a forced routine fails on an unsuitable operation even when
        // that is already done; MoveNext catches the error and ends in Error.
        if (_status == RoutineStatus::ForcedProcessing &&
            !AsyncOperationExtensions::CanBeForceComplete(operation.get()))
            Platform::Raise(
                Platform::InvalidOperationException("You cant force complete that async-operation: " +
                                                    Platform::TypeName::Of(typeid(*operation))));
        if (!operation->IsDone()) return true;
    }
    if (IsFinished()) return false;
    return sequence.MoveNext();
}

void Routine::SetupCompleted() {
    if (_status == RoutineStatus::Canceled)
        Platform::Raise(Platform::InvalidOperationException("Routine was canceled"));
    _status = RoutineStatus::Completed;
    RunUpdate();
    if (const std::function<void()> callback = _callback) callback();
}

void Routine::OnForcedCompleteInternal() {
    if (_status == RoutineStatus::ForcedProcessing || _status == RoutineStatus::Completed) return;
    if (_status == RoutineStatus::Error)
        Platform::Raise(Platform::InvalidOperationException(
            "Impossible to force complete a routine in which there is an error"));
    // No step is taken here: the driver must go on calling MoveNext until it returns false.
    _status = RoutineStatus::ForcedProcessing;
    OnForcedComplete();
    RunUpdate();
}

const Routine::StepValue& Routine::Current() const {
    static const StepValue none;
    return none;
}

void Routine::Reset() {
    _status = RoutineStatus::NotStarted;
    _routine.reset();
    _callback = nullptr;
    _exception = nullptr;
    _exceptionHandler = &Routine::DefaultExceptionHandler;
}

// Not inlined, so this function keeps a stack frame of its own and the count given to Capture
// stays right.
[[gnu::noinline]] void Routine::CreationStackTrace() {
    _creationStackTrace =
        Package::StackTraceUtility::ExtractFormattedStackTrace(Platform::CallStack::Capture(1));
}

void Routine::RunUpdate() const {
    if (const std::function<void()> update = _update) update();
}

} // namespace Zelvane::Routines
