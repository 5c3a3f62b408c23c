/*
 * Builds the rich text report for an exception that ended up with a routine. Describe first turns
 * the captured exception into a type name and a message; the report then gives the error type, the
 * routine's type, the message, the exception's stack trace and the routine's creation trace, in
 * that order.
 */
#include "package/ExceptionHelper.h"

#include <typeinfo>

#include <cxxabi.h>

#include "package/Routines/Routine.h"
#include "package/StackTraceUtility.h"
#include "package/Text/RichTextFactory.h"
#include "platform/stack/StackRecord.h"
#include "platform/stack/TypeName.h"

namespace Zelvane::Package {

namespace {

struct ErrorDescription {
    std::string typeName;
    std::string message;
};

// Rethrowing is the way to look inside an exception_ptr. It must hold an exception, as rethrowing
// a null one is undefined.
ErrorDescription Describe(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return {Platform::ErrorTypeName(error), error.what()};
    } catch (...) {
        // For something not derived from std::exception only the type is known: a thrown int gives
        // its type name and an empty message. The type itself can be null, which leaves both
        // empty.
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {type ? Platform::TypeName::Of(*type) : std::string(), std::string()};
    }
}

} // namespace

std::string ExceptionHelper::Messages::CreateExceptionMessageForRoutine(const Routines::Routine& routine,
                                                                        std::exception_ptr exception) {
    const ErrorDescription error = Describe(exception);
    // typeid on a reference names the derived routine type only if Routine has a virtual function.
    const std::string routineType = Platform::TypeName::Of(typeid(routine));
    const std::string& creationStackTrace = routine.GetCreationStackTraceInternal();

    Text::RichTextFactory report(error.message.size() + 200);
    report.Text(RoutineExceptionTitle);
    report.Bold().Text(error.typeName).NewLine();
    report.Italic()
        .Text(RoutineTypeTitle)
        .UnstyledText(Platform::TypeName::Namespace(routineType))
        .UnstyledText(".");
    report.Bold().Text(Platform::TypeName::Short(routineType)).NewLine();
    report.UnstyledText(Separator).NewLine();
    report.Bold().Text(ExceptionTitle).NewLine();
    report.UnstyledText(error.message).NewLine().NewLine();
    report.Bold().Text(StackTraceTitle).NewLine();
    report.UnstyledText(StackTraceUtility::ExtractStringFromException(exception)).NewLine();
    report.Bold().Text(CreationStackTraceTitle).NewLine();
    // Without a recorded creation trace the hint text fills the section, so it is never left blank
    // under its title.
    report.UnstyledText(creationStackTrace.empty() ? std::string(CreationStackTraceHint)
                                                   : creationStackTrace);
    return report.ToString();
}

} // namespace Zelvane::Package
