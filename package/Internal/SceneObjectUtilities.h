#pragma once

#include "platform/core/SceneObject.h"

namespace Zelvane::Package::Internal {

class SceneObjectUtilities {
public:
    // The object's live component of kind T, added first when it has none. The caller
    // has made sure the object is alive.
    template <class T> static T& MissingComponentWithoutChecks(Platform::SceneObject& sceneObject) {
        if (T* found = sceneObject.GetComponent<T>()) return *found;
        return sceneObject.AddComponent<T>();
    }
};

} // namespace Zelvane::Package::Internal
