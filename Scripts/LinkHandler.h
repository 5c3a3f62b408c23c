#pragma once
// Makes the links of the rich-text label on the same object tappable: a press on
// a link opens the link's identifier, unchanged, as a URL.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RichTextLabel.h"

class LinkHandler : public Zelvane::Platform::Component, public Zelvane::Platform::UI::IPointerDownHandler {
public:
    static Zelvane::Platform::ComponentType Describe();
    void OnPointerDown(const Zelvane::Platform::UI::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    Zelvane::Platform::Ref<Zelvane::Platform::UI::RichTextLabel> _text;
};
