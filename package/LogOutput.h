#pragma once
// Where the package's loggers write: the log of the engine that is running them.
// The engine's log is per engine, so whoever drives package code binds it for that
// span (the routine worker does so for each of its passes; a program can bind its
// engine for its whole run). Unbound, entries go to a log of the thread's own that
// echoes to stderr. Bindings are per thread, so engines on two threads never mix
// their entries.

#include "platform/core/EngineLog.h"

namespace Zelvane::Package {

class LogOutput {
public:
    static Platform::EngineLog& Current();

    // Binds `log` until the scope ends; scopes nest.
    class Scope {
    public:
        explicit Scope(Platform::EngineLog& log);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        Platform::EngineLog* _previous;
    };

private:
    static thread_local Platform::EngineLog* _bound;
};

} // namespace Zelvane::Package
