#pragma once

#include <set>
#include <typeindex>

#include "platform/tasks/AsyncOperation.h"

namespace Zelvane::Routines {

class AsyncOperationExtensions {
public:
    // The operation types a forced routine may wait on.
    static const std::set<std::type_index>& ForcibleAsyncOperationTypes();

    // Whether the operation's exact run-time type is forcible (a derived type is not).
    static bool CanBeForceComplete(const Platform::AsyncOperation* operation);
};

} // namespace Zelvane::Routines
