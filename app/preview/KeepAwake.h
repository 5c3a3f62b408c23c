#pragma once
// The display stays on while the app asks its screen never to sleep
// (Screen::kNeverSleep, as the app's scene controller does when it starts);
// otherwise the system's own time-out decides. It follows the app's setting
// through the screen's change event for as long as it lives.

#include <functional>

#include "platform/core/Screen.h"

namespace Zelvane::App {

class KeepAwake {
public:
    // `keepAwake(true)` holds the display on, `keepAwake(false)` gives it back to the system.
    using Switch = std::function<void(bool awake)>;

    KeepAwake(Platform::Screen& screen, Switch keepAwake);
    ~KeepAwake();
    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

    bool awake() const { return _awake; }

private:
    void Follow();

    Platform::Screen& _screen;
    Switch _switch;
    Platform::SubscriptionId _subscription = 0;
    bool _awake = false;
};

} // namespace Zelvane::App
