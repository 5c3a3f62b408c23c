/*
 * Keeps a pager's button in step with the page shown: every frame the label text is picked from
 * the pager's page index, and a press either turns the page or ends the pager.
 */
#include "Scripts/Pagemanager.h"

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Calendar {

void Pagemanager::Start() { _label = gameObject().GetComponentInChildren<Platform::UI::RichTextLabel>(); }

void Pagemanager::Update() {
    if (!cstSLD || !_label) return;
    const auto n = static_cast<float>(cstSLD->pages.size());
    // With 4 pages the start text shows for any pageIndex above 2, fractions included.
    const std::string& text = cstSLD->pageIndex > n - 2 ? startText : nextText;
    // Written only when it changes, so a resting button costs nothing per frame.
    if (_label->text() != text) _label->setText(text);
}

void Pagemanager::GoNextPage() {
    if (!cstSLD) return;
    // The count becomes a float before the subtraction, so with no pages the limit is -1 rather
    // than a wrapped unsigned size, and index 0 goes straight to hiding.
    if (cstSLD->pageIndex < static_cast<float>(cstSLD->pages.size()) - 1) {
        cstSLD->gotoNextPage();
        return;
    }
    cstSLD->hide();
    beforeCloseEvent.Invoke();
}

Platform::ComponentType Pagemanager::Describe() {
    return Platform::ComponentTable<Pagemanager>("Pagemanager", "the pager's next/start button and its label")
        .Add("cstSLD", &Pagemanager::cstSLD)
        .Add("beforeCloseEvent", &Pagemanager::beforeCloseEvent)
        .ShownText("nextText", &Pagemanager::nextText)
        .ShownText("startText", &Pagemanager::startText)
        .Operation("GoNextPage", &Pagemanager::GoNextPage);
}

} // namespace Zelvane::Calendar
