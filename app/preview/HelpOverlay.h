#pragma once
// What the preview window draws over the app: the help that lists its keys
// (shown and hidden by its key), and a short message along the bottom (paused,
// a screenshot written, a key that does nothing here) that goes by itself.
// It is a scene of an engine of its own, so the app's scene, its timeline and its
// snapshots never see it; it is laid out on the app's screen size.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/RichTextLabel.h"

namespace Zelvane::App {

class HelpOverlay {
public:
    static constexpr double kMessageSeconds = 3;

    HelpOverlay();

    void ToggleHelp();
    bool helpShown() const;
    // Shown from `now` (seconds of any steady clock) for kMessageSeconds, or until replaced when `lasting`.
    void ShowMessage(const std::string& text, double now, bool lasting = false);
    void ClearMessage();
    const std::string& message() const { return _messageText; }

    // The scene to draw over a frame of the app's `screen` at `now`, or null when nothing is shown.
    const Platform::Scene* SceneToDraw(const Platform::Screen& screen, double now);

private:
    void FitMessage();

    Platform::Engine _engine;

    Platform::SceneObject* _help = nullptr;
    Platform::SceneObject* _message = nullptr;
    Platform::UI::RichTextLabel* _messageLabel = nullptr;
    std::string _messageText;
    double _messageUntil = 0; // < 0: until replaced
};

} // namespace Zelvane::App
