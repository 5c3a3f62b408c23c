/*
 * Installs one handler for both signals, which notes the first signal in a global that received()
 * polls, and restores the earlier handlers on destruction.
 */
#include "app/support/InterruptSignals.h"

namespace Zelvane::App {

namespace {

volatile std::sig_atomic_t gReceived = 0;

void Note(int signal) {
    if (gReceived != 0) {
        // Asked twice: the default end, at once.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the default action follows once
        // Note returns.
        std::raise(signal);
        return;
    }
    gReceived = signal;
}

} // namespace

InterruptSignals::InterruptSignals() {
    // Cleared before the handlers go in, so a signal arriving during setup is not lost.
    gReceived = 0;
    struct sigaction noting {};
    noting.sa_handler = Note;
    sigemptyset(&noting.sa_mask);
    sigaction(SIGINT, &noting, &_previousInterrupt);
    sigaction(SIGTERM, &noting, &_previousTerminate);
}

InterruptSignals::~InterruptSignals() {
    sigaction(SIGINT, &_previousInterrupt, nullptr);
    sigaction(SIGTERM, &_previousTerminate, nullptr);
    gReceived = 0;
}

int InterruptSignals::received() { return gReceived; }

std::string InterruptSignals::Name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "signal " + std::to_string(signal);
    }
}

} // namespace Zelvane::App
