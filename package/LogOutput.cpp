/*
 * Keeps a current log per thread; a scope remembers the binding it replaces and restores it, so
 * nested scopes must end in reverse order.
 */
#include "package/LogOutput.h"

namespace Zelvane::Package {

thread_local Platform::EngineLog* LogOutput::_bound = nullptr;

Platform::EngineLog& LogOutput::Current() {
    static thread_local Platform::EngineLog unbound;
    return _bound ? *_bound : unbound;
}

LogOutput::Scope::Scope(Platform::EngineLog& log) : _previous(_bound) { _bound = &log; }

LogOutput::Scope::~Scope() { _bound = _previous; }

} // namespace Zelvane::Package
