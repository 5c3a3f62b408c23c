/*
 * Maps an execution order to its list; Add goes through ListOf, so a value cast from outside the
 * enumerators yields null and the routine is dropped without an error.
 */
#include "package/Routines/RoutineWorkerContainer.h"

namespace Zelvane::Routines {

RoutineWorkerContainer::Routines* RoutineWorkerContainer::ListOf(ExecutionOrder order) {
    switch (order) {
    case ExecutionOrder::PerFrameLate:
        return &PerFrameLateRoutines;
    case ExecutionOrder::PerFrame:
        return &PerFrameRoutines;
    case ExecutionOrder::PerPhysicsStep:
        return &PerPhysicsStepRoutines;
    }
    return nullptr;
}

void RoutineWorkerContainer::Add(std::shared_ptr<Routine> routine, ExecutionOrder order) {
    if (Routines* list = ListOf(order)) list->push_back(std::move(routine));
}

} // namespace Zelvane::Routines
