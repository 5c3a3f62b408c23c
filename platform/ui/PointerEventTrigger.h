#pragma once
// Runs hook lists on the pointer events of its object: one entry per event
// type, each entry a hook list of authored and run-time callbacks.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/HookList.h"
#include "platform/ui/PointerHandlers.h"

namespace Zelvane::Platform::UI {

enum class PointerEventType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    BeginDrag = 8,
    EndDrag = 9,
};

class PointerEventTrigger : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler {
public:
    struct Entry {
        PointerEventType eventID = PointerEventType::PointerClick;
        HookList<const PointerEventData&> callback;
    };

    // Searched in order; every entry of the event's type runs.
    std::vector<Entry> entries;

    // Runs the entries of `type`; the dispatcher calls it through the handler interfaces.
    void Execute(PointerEventType type, const PointerEventData& eventData);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
};

} // namespace Zelvane::Platform::UI
