/*
 * Turns the screen's sleep time-out setting into calls of the given switch, made after
 * construction only when the wanted state changes.
 */
#include "app/preview/KeepAwake.h"

#include <utility>

namespace Zelvane::App {

KeepAwake::KeepAwake(Platform::Screen& screen, Switch keepAwake)
    : _screen(screen), _switch(std::move(keepAwake)) {
    // Brings the display in line with _awake, which starts false; Follow would skip a state it
    // thinks is already set.
    _switch(false);
    Follow();
    _subscription = _screen.changed.Subscribe([this](const std::string& setting) {
        if (setting == "sleepTimeout") Follow();
    });
}

KeepAwake::~KeepAwake() {
    _screen.changed.Unsubscribe(_subscription);
    if (_awake) _switch(false);
}

void KeepAwake::Follow() {
    const bool awake = _screen.sleepTimeout() == Platform::Screen::kNeverSleep;
    if (awake == _awake) return;
    _awake = awake;
    _switch(awake);
}

} // namespace Zelvane::App
