/*
 * Adds and removes run-time handlers for pointer events, kept in entries by event type on the
 * object's trigger. On creates a missing trigger or entry, while RemoveAllListeners only looks
 * them up and creates nothing. Both search with OfType, so they settle on the same entry for a
 * type.
 */
#include "Scripts/Extensions/SceneObjectExtensions.h"

#include "package/ListExtensions.h"
#include "package/SceneObjectExtensions.h"

namespace Zelvane::Package {

using Platform::UI::PointerEventTrigger;
using Platform::UI::PointerEventType;

namespace {

auto OfType(PointerEventType triggerType) {
    return [triggerType](const PointerEventTrigger::Entry& entry) { return entry.eventID == triggerType; };
}

} // namespace

void SceneObjectExtensions::On(const Platform::Ref<Platform::SceneObject>& self, PointerEventType triggerType,
                               std::function<void()> handler) {
    PointerEventTrigger& trigger = ::SceneObjectExtensions::MissingComponent<PointerEventTrigger>(self);
    PointerEventTrigger::Entry* entry = nullptr;
    if (!ListExtensions::TryFind(trigger.entries, OfType(triggerType), entry)) {
        trigger.entries.push_back({triggerType, {}});
        // Taken after the push, because growing the vector may move its entries and invalidate an
        // earlier pointer.
        entry = &trigger.entries.back();
    }
    entry->callback.AddListener([handler = std::move(handler)](const Platform::UI::PointerEventData&) {
        // Calling an empty std::function would throw, so an empty handler is registered but does
        // nothing.
        if (handler) handler();
    });
}

void SceneObjectExtensions::RemoveAllListeners(const Platform::Ref<Platform::SceneObject>& self,
                                               PointerEventType triggerType) {
    PointerEventTrigger* trigger = self ? self->GetComponent<PointerEventTrigger>() : nullptr;
    if (!trigger) return;
    PointerEventTrigger::Entry* entry = nullptr;
    if (ListExtensions::TryFind(trigger->entries, OfType(triggerType), entry))
        entry->callback.RemoveAllListeners();
}

} // namespace Zelvane::Package
