#pragma once
// The engine log: levelled lines with the object they concern. Lines go to
// stderr unless turned off, and to every subscriber (tests, the runner).

#include <exception>
#include <string>

#include "platform/core/Event.h"

namespace Zelvane::Platform {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

const char* ToString(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context; // name of the object the line concerns, empty when none
    std::string kind;    // exception kind, for exception lines
};

class EngineLog {
public:
    void Info(const std::string& message, const Object* context = nullptr);
    void Warning(const std::string& message, const Object* context = nullptr);
    void Error(const std::string& message, const Object* context = nullptr);
    void Exception(const std::exception& error, const Object* context = nullptr);
    void Write(const LogEntry& entry);

    void setEchoToStderr(bool echo) { _echoToStderr = echo; }

    Event<const LogEntry&> lineWritten;

    // The log bound on this thread, for code called back without saying for whom (a library's
    // own log lines); null when none is. An engine binds its log for each of its frames.
    static EngineLog* OnThisThread();
    // Binds `log` on this thread until the scope ends; scopes nest.
    class ThreadScope {
    public:
        explicit ThreadScope(EngineLog& log);
        ThreadScope(const ThreadScope&) = delete;
        ThreadScope& operator=(const ThreadScope&) = delete;
        ~ThreadScope();

    private:
        EngineLog* _previous;
    };

private:
    LogEntry Make(LogLevel level, const std::string& message, const Object* context) const;
    bool _echoToStderr = true;
};

// Kind name of any exception, for the log.
std::string ExceptionKindName(const std::exception& error);

} // namespace Zelvane::Platform
