#pragma once
// Message texts of the package and the report written when a routine's body fails.

#include <exception>
#include <string>

namespace Zelvane::Routines {
class Routine;
}

namespace Zelvane::Package {

class ExceptionHelper {
public:
    class Messages {
    public:
        static constexpr const char* RoutineExceptionTitle = "Exception thrown inside routine ▸ ";
        static constexpr const char* RoutineTypeTitle = "ROUTINE TYPE ▸ ";
        static constexpr const char* Separator = "▾ ▾ ▾ ▾ ▾";
        static constexpr const char* ExceptionTitle = "▸ ▸ ▸ EXCEPTION ◂ ◂ ◂";
        static constexpr const char* StackTraceTitle = "▸ ▸ ▸ STACK TRACE ◂ ◂ ◂";
        static constexpr const char* CreationStackTraceTitle = "▸ ▸ ▸ CREATION STACK TRACE ◂ ◂ ◂";
        static constexpr const char* CreationStackTraceHint =
            "You can call CreationStackTrace method at routine to show creation stack trace";

        // The report, in rich-text markup: the error's type, the routine's type, the
        // message, the stack trace section and the routine's creation stack trace.
        static std::string CreateExceptionMessageForRoutine(const Routines::Routine& routine,
                                                            std::exception_ptr exception);
    };
};

} // namespace Zelvane::Package
