#pragma once
// The stack-trace section of the package's error reports: the stack texts recorded
// in an error and its inner errors, cleaned into a short uniform form, followed by
// the current call stack, one frame per line.

#include <exception>
#include <string>
#include <vector>

#include "platform/stack/StackFrame.h"

namespace Zelvane::Package {

class StackTraceUtility {
public:
    // The innermost error's line ("Type: message"), "\n", then the cleaned stack texts
    // (innermost first, a "Rethrow as" line before each enclosing error's frames) and the
    // frames of the caller. Fails for a null error and for a value that is not a std::exception.
    static std::string ExtractStringFromException(std::exception_ptr exception);

    // One line per frame, "Namespace.Type:Method(Parameters) (at file:line)"; frames without
    // a declaring type are left out, and frames of the engine log show no location.
    static std::string ExtractFormattedStackTrace(const std::vector<Platform::StackFrame>& stackTrace);

private:
    static void ExtractStringFromException(std::exception_ptr exception, std::string& message,
                                           std::string& stackTrace);
    static void SetupProjectFolder();

    // File names below it are shown relative to it. Per thread, as each engine runs on its own.
    static thread_local std::string _projectFolder;
};

} // namespace Zelvane::Package
