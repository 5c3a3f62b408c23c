#pragma once
// A routine that fails on purpose, so a scenario can show what the maker's
// exception report of a routine looks like in the log (RoutineWorker.AddFailingRoutine).

#include "platform/core/ComponentType.h"

namespace Zelvane::App {

class DiagnosticRoutine {
public:
    // The operation that gives a RoutineWorker one such routine, run every frame.
    static Platform::OperationInfo AddFailingRoutine();
};

} // namespace Zelvane::App
