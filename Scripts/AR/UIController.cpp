/*
 * Passes each found picture to the content manager as target 0, then moves the panel.
 */
#include "Scripts/AR/UIController.h"

namespace Zelvane::Calendar::AR {

void UIController::Awake() {
    if (!content) return;
    _subscription =
        content->OnImageFound.Subscribe([this](const Data::Picture& info) { OnImageFound(info); });
}

void UIController::OnDestroy() {
    if (content && _subscription) content->OnImageFound.Unsubscribe(*_subscription);
    _subscription.reset();
}

void UIController::OnImageFound(const Data::Picture& info) {
    if (!context || !ui) return;
    context->SetTargetInfo(0, info);
    if (!ui->isPanelOpened) ui->ShowBottomPanel();
    // Comes after the show, so for a marked picture hiding is the last call even if the panel was
    // closed.
    if (info.hideInfo) ui->HideBottomPanel();
}

} // namespace Zelvane::Calendar::AR
