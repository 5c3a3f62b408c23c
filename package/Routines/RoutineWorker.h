#pragma once
// The component that drives routines: every frame it advances each routine of the
// per-frame list once, after every frame the late list, at every physics step the
// physics list, and drops the routines that have ended. A routine added during a
// pass of its list runs in that same pass; an added routine takes its first step at
// the next pass, not at Add. A step must not remove routines from the list being
// passed (appending is fine). Package loggers write to this worker's engine log
// while it passes.

#include <memory>

#include "package/Routines/ExecutionOrder.h"
#include "package/Routines/Routine.h"
#include "package/Routines/RoutineWorkerContainer.h"
#include "platform/core/Component.h"

namespace Zelvane::Routines {

class RoutineWorker : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    void Add(std::shared_ptr<Routine> routine, ExecutionOrder executionOrder);
    // Removes the first entry of `routine` from that list; its status is not touched.
    void Stop(const std::shared_ptr<Routine>& routine, ExecutionOrder executionOrder);

    const RoutineWorkerContainer& container() const { return _container; }

protected:
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Pass(RoutineWorkerContainer::Routines& routines);
    static void UpdateRoutines(RoutineWorkerContainer::Routines& routines);

    RoutineWorkerContainer _container;
};

} // namespace Zelvane::Routines
