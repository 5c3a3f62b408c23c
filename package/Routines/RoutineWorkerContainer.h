#pragma once
// The routine worker's three lists, one per engine moment. A list keeps routines in
// the order they were added; a routine may stand in a list more than once.

#include <memory>
#include <vector>

#include "package/Routines/ExecutionOrder.h"
#include "package/Routines/Routine.h"

namespace Zelvane::Routines {

class RoutineWorkerContainer {
public:
    using Routines = std::vector<std::shared_ptr<Routine>>;

    // Appends to the list of `order`; other values are ignored. Neither null nor
    // duplicates are refused.
    void Add(std::shared_ptr<Routine> routine, ExecutionOrder order);
    // The list of `order`, or null for a value outside the three.
    Routines* ListOf(ExecutionOrder order);

    Routines PerFrameLateRoutines;
    Routines PerFrameRoutines;
    Routines PerPhysicsStepRoutines;
};

} // namespace Zelvane::Routines
