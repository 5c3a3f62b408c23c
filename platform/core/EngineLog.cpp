/*
 * Turns each log call into an entry, echoes it to stderr if enabled, then raises it to subscribers
 * on the calling thread. The levelled methods build entries through Make and pass them to Write.
 * Separately, a per-thread pointer records the currently bound log, which nested scopes swap and
 * restore.
 */
#include "platform/core/EngineLog.h"

#include <cstdio>

#include "platform/core/Errors.h"
#include "platform/core/Object.h"

namespace Zelvane::Platform {

namespace {

thread_local EngineLog* tBound = nullptr;

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    // Reached only by a value outside the four enumerators.
    return "info";
}

std::string ExceptionKindName(const std::exception& error) {
    // The pointer cast gives null for foreign exceptions such as std::bad_alloc, which get the
    // generic name.
    if (const auto* known = dynamic_cast<const Platform::Exception*>(&error)) return known->KindName();
    return "Exception";
}

LogEntry EngineLog::Make(LogLevel level, const std::string& message, const Object* context) const {
    // A context failing IsAlive gives an empty name; kind stays empty until Exception fills it.
    return {level, message, IsAlive(context) ? context->name() : std::string{}, {}};
}

void EngineLog::Info(const std::string& message, const Object* context) {
    Write(Make(LogLevel::Info, message, context));
}

void EngineLog::Warning(const std::string& message, const Object* context) {
    Write(Make(LogLevel::Warning, message, context));
}

void EngineLog::Error(const std::string& message, const Object* context) {
    Write(Make(LogLevel::Error, message, context));
}

void EngineLog::Exception(const std::exception& error, const Object* context) {
    LogEntry entry = Make(LogLevel::Exception, error.what(), context);
    entry.kind = ExceptionKindName(error);
    Write(entry);
}

void EngineLog::Write(const LogEntry& entry) {
    if (_echoToStderr) {
        // A FormatException saying "bad" prints "[exception] FormatException: bad".
        const std::string prefix = entry.kind.empty() ? "" : entry.kind + ": ";
        std::fprintf(stderr, "[%s] %s%s\n", ToString(entry.level), prefix.c_str(), entry.message.c_str());
    }
    // Comes after the echo, so a throwing subscriber cannot lose the stderr line.
    lineWritten.Raise(entry);
}

EngineLog* EngineLog::OnThisThread() { return tBound; }

EngineLog::ThreadScope::ThreadScope(EngineLog& log) : _previous(tBound) { tBound = &log; }

// Scopes must end in reverse order on their own thread, or a stale pointer is restored.
EngineLog::ThreadScope::~ThreadScope() { tBound = _previous; }

} // namespace Zelvane::Platform
