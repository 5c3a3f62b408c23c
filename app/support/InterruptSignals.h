#pragma once
// Ctrl-C (SIGINT) and a terminal's kill (SIGTERM) as a request to stop, for the
// commands that write films and data folders: while one of these lives, the first
// such signal is only noted, so the command can stop between frames, complete or
// remove what it writes, clean up and say so; a second one ends the program at once.

#include <csignal>
#include <string>

namespace Zelvane::App {

class InterruptSignals {
public:
    InterruptSignals();
    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;
    // Puts back the handling there was before.
    ~InterruptSignals();

    // The signal that asked to stop, or 0.
    static int received();
    // "SIGINT" or "SIGTERM".
    static std::string Name(int signal);
    // A shell's exit code for a program a signal ended: 128 + its number.
    static int ExitCode(int signal) { return 128 + signal; }

private:
    struct sigaction _previousInterrupt {};
    struct sigaction _previousTerminate {};
};

} // namespace Zelvane::App
