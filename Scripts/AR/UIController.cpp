/*
 * Listens for found pictures from Awake until OnDestroy, so the subscription outlasts a disable,
 * and passes each one to the context and then to the panel.
 */
#include "Scripts/AR/UIController.h"

#include "platform/core/ComponentType.h"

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
    // Filled before the panel moves, so it does not slide up with the previous picture's data.
    context->SetTargetInfo(0, info);
    if (!ui->isPanelOpened) ui->ShowBottomPanel();
    // Tested last, so a picture marked hideInfo ends with the hide call whether the panel was open
    // or closed.
    if (info.hideInfo) ui->HideBottomPanel();
}

Platform::ComponentType UIController::Describe() {
    return Platform::ComponentTable<UIController>("UIController",
                                                  "fills and raises the panel for each picture found")
        .Add("content", &UIController::content)
        .Add("ui", &UIController::ui)
        .Add("context", &UIController::context);
}

} // namespace Zelvane::Calendar::AR
