// A routine for the Diagnostics object that fails on purpose, so a scenario can
// show what the maker's exception report of a routine looks like in the log.
#include "app/scenario/ControlOperations.h"
#include "package/Routines/Routine.h"
#include "package/Routines/RoutineWorker.h"
#include "platform/core/Errors.h"
#include "platform/stack/StackRecord.h"
#include "platform/tasks/ResumableTask.h"

namespace Zelvane::App {

class FailingDemoRoutine final : public Routines::Routine {
protected:
    std::shared_ptr<Platform::StepSequence> RoutineUpdate() override {
        return std::make_shared<Platform::ResumableTask>(Body());
    }

private:
    Platform::ResumableTask Body();
};

[[gnu::noinline]] Platform::ResumableTask FailingDemoRoutine::Body() {
    co_yield nullptr;
    Platform::Raise(Platform::InvalidOperationException("The diagnostics routine fails on purpose"));
}

void RegisterDiagnosticControls(ControlOperations& operations) {
    operations.RegisterPlain<Routines::RoutineWorker>(
        "RoutineWorker.AddFailingRoutine", [](Routines::RoutineWorker& worker) {
            worker.Add(std::make_shared<FailingDemoRoutine>(), Routines::ExecutionOrder::PerFrame);
        });
}

} // namespace Zelvane::App
