#include "package/Routines/RoutineWorker.h"

#include <algorithm>

#include "package/ListPool.h"
#include "package/LogOutput.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/stack/StackRecord.h"

namespace Zelvane::Routines {

void RoutineWorker::Add(std::shared_ptr<Routine> routine, ExecutionOrder executionOrder) {
    _container.Add(std::move(routine), executionOrder);
}

void RoutineWorker::Stop(const std::shared_ptr<Routine>& routine, ExecutionOrder executionOrder) {
    RoutineWorkerContainer::Routines* list = _container.ListOf(executionOrder);
    if (!list) return;
    if (const auto found = std::find(list->begin(), list->end(), routine); found != list->end())
        list->erase(found);
}

void RoutineWorker::FixedUpdate() { Pass(_container.PerPhysicsStepRoutines); }
void RoutineWorker::Update() { Pass(_container.PerFrameRoutines); }
void RoutineWorker::LateUpdate() { Pass(_container.PerFrameLateRoutines); }

void RoutineWorker::Pass(RoutineWorkerContainer::Routines& routines) {
    const Package::LogOutput::Scope logToThisEngine(engine().log());
    UpdateRoutines(routines);
}

void RoutineWorker::UpdateRoutines(RoutineWorkerContainer::Routines& routines) {
    Package::PooledList<int> ended;
    // The handler gives the list back also when a step raises; this pass's removals are then not done.
    Package::ListPoolHandler<int> handler = Package::ListPool<int>::Get(ended);
    // The count is read before each index: routines appended during the pass run in it too.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const std::shared_ptr<Routine> routine = routines[i]; // the list may grow while it steps
        if (!routine) Platform::Raise(Platform::ArgumentNullException("routine"));
        if (!routine->MoveNext()) ended->push_back(static_cast<int>(i));
    }
    // Highest index first, so earlier removals do not shift later ones.
    std::reverse(ended->begin(), ended->end());
    for (const int index : *ended) routines.erase(routines.begin() + index);
}

Platform::ComponentType RoutineWorker::Describe() {
    return Platform::ComponentTable<RoutineWorker>("RoutineWorker", "runs the maker's routines every frame");
}

} // namespace Zelvane::Routines
