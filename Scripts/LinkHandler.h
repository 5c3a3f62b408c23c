#pragma once
// Makes the links of the rich-text label on the same object tappable: a press on
// a link opens the link's identifier, unchanged, as a URL, and shows the link pressed.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RichTextLabel.h"

class LinkHandler : public Zelvane::Platform::Component,
                    public Zelvane::Platform::UI::IPointerDownHandler,
                    public Zelvane::Platform::UI::IPointerUpHandler {
public:
    static Zelvane::Platform::ComponentType Describe();
    void OnPointerDown(const Zelvane::Platform::UI::PointerEventData& eventData) override;
    // The link pressed is drawn darker until the finger lifts.
    void OnPointerUp(const Zelvane::Platform::UI::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    Zelvane::Platform::Ref<Zelvane::Platform::UI::RichTextLabel> _text;
};
