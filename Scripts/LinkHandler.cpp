#include "Scripts/LinkHandler.h"

#include "platform/browser/Browser.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace Zelvane::Platform;

void LinkHandler::Awake() { _text = gameObject().GetComponent<UI::RichTextLabel>(); }

void LinkHandler::OnPointerDown(const UI::PointerEventData& eventData) {
    // The label is drawn in screen space, so the press position is used as it is.
    if (!_text) return;
    const int link = _text->FindIntersectingLink(eventData.position);
    if (link == -1) return;
    engine().GetService<Browser>().OpenUrl(_text->links()[static_cast<std::size_t>(link)].id);
}

Zelvane::Platform::ComponentType LinkHandler::Describe() {
    return ComponentTable<LinkHandler>("LinkHandler", "makes the links of the label on its object tappable");
}
