#include "package/Routines/AsyncOperationExtensions.h"

#include <typeinfo>

#include "platform/core/Errors.h"
#include "platform/net/HttpRequest.h"
#include "platform/stack/StackRecord.h"

namespace Zelvane::Routines {

const std::set<std::type_index>& AsyncOperationExtensions::ForcibleAsyncOperationTypes() {
    // Only the HTTP layer's request can be waited on by a forced routine.
    static const std::set<std::type_index> types{std::type_index(typeid(Platform::HttpRequest))};
    return types;
}

bool AsyncOperationExtensions::CanBeForceComplete(const Platform::AsyncOperation* operation) {
    if (!operation) Platform::Raise(Platform::NullReferenceException("self"));
    return ForcibleAsyncOperationTypes().contains(std::type_index(typeid(*operation)));
}

} // namespace Zelvane::Routines
