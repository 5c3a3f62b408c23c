#pragma once
// Scene-object helpers of the package that live in the global namespace.

#include "package/Internal/SceneObjectUtilities.h"
#include "platform/core/Errors.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/stack/StackRecord.h"

class SceneObjectExtensions {
public:
    // The object's component of kind T, added first when it has none. Fails when the
    // object was never given or has been destroyed; both messages name the parameter.
    template <class T>
    static T& MissingComponent(const Zelvane::Platform::Ref<Zelvane::Platform::SceneObject>& sceneObject) {
        using namespace Zelvane::Platform;
        if (!sceneObject.WasSet()) Raise(ArgumentNullException("sceneObject"));
        // The engine has no missing-reference kind of its own: a destroyed object is a bad argument.
        if (!sceneObject) Raise(ArgumentException("sceneObject", "sceneObject"));
        return Zelvane::Package::Internal::SceneObjectUtilities::MissingComponentWithoutChecks<T>(
            *sceneObject);
    }
};
