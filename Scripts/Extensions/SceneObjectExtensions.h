#pragma once
// Run-time callbacks on a scene object's pointer events, through its pointer event
// trigger. Only callbacks added here are ever removed; the authored wiring stays.

#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerEventTrigger.h"

namespace Zelvane::Package {

class SceneObjectExtensions {
public:
    // Runs `handler` on every `triggerType` event of `self`, adding the trigger and its
    // entry when missing. Each call adds one more callback. Fails like MissingComponent
    // for an absent or destroyed object.
    static void On(const Platform::Ref<Platform::SceneObject>& self,
                   Platform::UI::PointerEventType triggerType, std::function<void()> handler);

    // Removes the run-time callbacks of the first `triggerType` entry; an object without a
    // trigger (or no object at all) is left as it is.
    static void RemoveAllListeners(const Platform::Ref<Platform::SceneObject>& self,
                                   Platform::UI::PointerEventType triggerType);
};

} // namespace Zelvane::Package
