/*
 * Offers the scenario operation AddFailingRoutine, which hands a RoutineWorker a routine whose
 * coroutine body yields once and then raises an exception. The operation takes no arguments and
 * creates a new routine object at each call.
 */
#include "app/content/DiagnosticRoutine.h"

#include "package/Routines/Routine.h"
#include "package/Routines/RoutineWorker.h"
#include "platform/core/Errors.h"
#include "platform/stack/StackRecord.h"
#include "platform/tasks/ResumableTask.h"

namespace Zelvane::App {

// Outside an anonymous namespace, so the report names it Zelvane::App.FailingDemoRoutine.
class FailingDemoRoutine final : public Routines::Routine {
protected:
    std::shared_ptr<Platform::StepSequence> RoutineUpdate() override {
        return std::make_shared<Platform::ResumableTask>(Body());
    }

private:
    Platform::ResumableTask Body();
};

[[gnu::noinline]] Platform::ResumableTask FailingDemoRoutine::Body() {
    // The yield comes before the raise, so the exception leaves from a resumed step of the
    // sequence.
    co_yield nullptr;
    Platform::Raise(Platform::InvalidOperationException("The diagnostics routine fails on purpose"));
}

Platform::OperationInfo DiagnosticRoutine::AddFailingRoutine() {
    return {"AddFailingRoutine",
            {},
            [](Platform::SceneObject& object, const std::vector<Platform::OperationArgument>&) {
                // The object must already carry a RoutineWorker, since the looked-up component is
                // used directly.
                object.GetComponent<Routines::RoutineWorker>()->Add(std::make_shared<FailingDemoRoutine>(),
                                                                    Routines::ExecutionOrder::PerFrame);
            }};
}

} // namespace Zelvane::App
