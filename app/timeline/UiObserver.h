#pragma once
// Tells the timeline what the UI reports: tweens started and how they ended
// (panel moves, fades, page slides), and every text written to a label.

#include <map>
#include <string>
#include <vector>

#include "app/timeline/Timeline.h"
#include "platform/core/Engine.h"

namespace Zelvane::Platform::Tweening {
class Tween;
struct TweenEvent;
} // namespace Zelvane::Platform::Tweening

namespace Zelvane::Platform::UI {
struct TextWritten;
}

namespace Zelvane::App {

class UiObserver {
public:
    UiObserver(Platform::Engine& engine, Timeline& timeline);
    UiObserver(const UiObserver&) = delete;
    UiObserver& operator=(const UiObserver&) = delete;
    ~UiObserver();

private:
    void Attach();
    void TweenStarted(const Platform::Tweening::TweenEvent& started);
    void TweenEnded(const Platform::Tweening::TweenEvent& ended);
    void TextWritten(const Platform::UI::TextWritten& written);

    Platform::Engine& _engine;
    Timeline& _timeline;
    Platform::SubscriptionId _sceneLoaded = 0;
    Platform::SubscriptionId _tweenStarted = 0;
    Platform::SubscriptionId _tweenEnded = 0;
    Platform::SubscriptionId _textWritten = 0;
    // Per moved property ("Canvas/Panel anchoredPosition.y"), its latest tween: a
    // property driven anew frame after frame towards the same target shows that
    // request once (any other request shows), and only the latest tween's end.
    struct Driven {
        const Platform::Tweening::Tween* latest = nullptr; // null once it ended
        std::string shown;
        long frame = 0; // when it was last requested
    };
    std::map<std::string, Driven> _driven;
    // The tweens running, with what they move and their line, kept from their
    // start: at its end a tween's target may be gone.
    struct Running {
        std::string subject;
        std::string line;
    };
    std::map<const Platform::Tweening::Tween*, Running> _running;
    // Texts written in a frame, shown at its end: the last text of each label,
    // when it differs from what that label showed before. Texts written between
    // frames (by a scenario's call) are shown before the next frame, stamped with
    // the frame they were written in.
    struct Written {
        const void* label;
        std::string name;
        std::string text;
        Platform::FrameStamp when;
    };
    std::vector<Written> _written;
    std::map<const void*, std::string> _shownTexts;
    Platform::Engine::HookId _flushHook = 0;
    Platform::Engine::HookId _earlyFlushHook = 0;
    // Shows the texts written in frames before `writtenBefore`.
    void FlushTexts(long writtenBefore);
};

} // namespace Zelvane::App
