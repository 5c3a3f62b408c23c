#include "platform/ui/PointerEventTrigger.h"

namespace Zelvane::Platform::UI {

void PointerEventTrigger::Execute(PointerEventType type, const PointerEventData& eventData) {
    // By index over the entries present at the start: a callback may append
    // entries, which wait for the next event. Invoke snapshots its callbacks
    // before running any, so a growing vector cannot pull them away mid-run.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count && i < entries.size(); ++i)
        if (entries[i].eventID == type) entries[i].callback.Invoke(eventData);
}

void PointerEventTrigger::OnPointerDown(const PointerEventData& eventData) {
    Execute(PointerEventType::PointerDown, eventData);
}

void PointerEventTrigger::OnPointerUp(const PointerEventData& eventData) {
    Execute(PointerEventType::PointerUp, eventData);
}

void PointerEventTrigger::OnPointerClick(const PointerEventData& eventData) {
    Execute(PointerEventType::PointerClick, eventData);
}

} // namespace Zelvane::Platform::UI
