/*
 * Turns errors and captured call stacks into readable text. For an error, the chain of nested
 * errors is walked from the outermost inwards; each recorded stack is cleaned by regular
 * expressions and put above what was gathered so far, so the innermost frames come first. The
 * stack of the current call is added at the end by the same formatter that serves callers holding
 * a captured stack, which shortens source paths by the project folder.
 */
#include "package/StackTraceUtility.h"

#include <algorithm>
#include <regex>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/stack/CallStack.h"
#include "platform/stack/MethodSignature.h"
#include "platform/stack/StackRecord.h"
#include "platform/stack/TypeName.h"

namespace Zelvane::Package {

// Per thread, because every formatting call writes it anew.
thread_local std::string StackTraceUtility::_projectFolder;

namespace {

std::string Slashed(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

void ReplaceEvery(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not scanned again. `from`
    // must not be empty, or the loop would never end; the patterns used here match at least one
    // character.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Finds every match in `text` as it is before the step, then replaces every occurrence
// of each matched text in turn.
template <class Replacement>
void CleaningStep(std::string& text, const std::regex& pattern, Replacement replacement) {
    // The matches are copied out first because replacing changes the text that the iterator walks
    // over.
    std::vector<std::string> matches;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        matches.push_back(it->str());
    for (const std::string& match : matches) ReplaceEvery(text, match, replacement(match));
}

// Frame lines "  at Method [0x...] in C:\...\Assets\File.cs:42 " become
// " Method (at Assets\File.cs:42)".
std::string Clean(std::string text) {
    static const std::regex at(" at ");
    // Greedy, so the last Assets on the line is the one kept: C:\Assets\Lib\Assets\A.cs becomes
    // (at Assets\A.cs.
    static const std::regex upToAssets(R"(\S:[^\n]*Assets)");
    static const std::regex offset(R"( \[0x\S*\] in )");
    // The space after the number belongs to the match and gives way to the closing parenthesis:
    // "cs:42 " becomes "cs:42)".
    static const std::regex lineNumber(R"(cs:\d* )");
    CleaningStep(text, at, [](const std::string&) { return std::string(); });
    CleaningStep(text, upToAssets, [](const std::string&) { return std::string("(at Assets"); });
    CleaningStep(text, offset, [](const std::string&) { return std::string(" "); });
    CleaningStep(text, lineNumber,
                 [](const std::string& match) { return match.substr(0, match.size() - 1) + ")"; });
    return text;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The error held by `exception`, or null for a value that is not a std::exception.
// The object lives as long as `exception` does.
const std::exception* ErrorOf(const std::exception_ptr& exception) {
    // Null must not be rethrown; both callers check for it first.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return &error;
    } catch (...) {
        return nullptr;
    }
}

// The error nested in `error` by std::throw_with_nested, or null.
std::exception_ptr InnerOf(const std::exception& error) {
    // std::throw_with_nested throws an object derived from both the error's type and
    // std::nested_exception, which is why a cast across to the latter finds it.
    const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
    return nested ? nested->nested_ptr() : nullptr;
}

// Frames of the engine log's own code are shown without their location.
bool IsLoggingCode(const std::string& declaringType) {
    return declaringType == "Zelvane::Platform::EngineLog";
}

} // namespace

std::string StackTraceUtility::ExtractStringFromException(std::exception_ptr exception) {
    std::string message;
    std::string stackTrace;
    ExtractStringFromException(std::move(exception), message, stackTrace);
    return message + "\n" + stackTrace;
}

[[gnu::noinline]] void StackTraceUtility::ExtractStringFromException(std::exception_ptr exception,
                                                                     std::string& message,
                                                                     std::string& stackTrace) {
    using namespace Platform;
    if (!exception) Raise(ArgumentException("ExtractStringFromExceptionInternal called with null exception"));
    const std::exception* error = ErrorOf(exception);
    if (!error)
        Raise(ArgumentException(
            "ExtractStringFromExceptionInternal called with a value that is not an exception"));

    const std::string* recorded = RecordedStackText(*error);
    std::string buffer;
    buffer.reserve(recorded ? recorded->size() * 2 : 512);
    std::string accumulated;
    message.clear();

    std::exception_ptr current = exception;
    // With error A wrapping B, the first round gathers A's frames under "Rethrow as A"; the second
    // puts B's frames above that line. The message is overwritten in each round, so it ends up
    // describing B, the innermost error.
    while (true) {
        // An error raised without a recorded stack contributes no frames.
        const std::string* stackText = RecordedStackText(*error);
        std::string text = stackText ? *stackText : std::string();
        if (!accumulated.empty()) text += "\n" + accumulated;
        accumulated = Slashed(Clean(std::move(text)));

        std::string line = TypeName::Short(ErrorTypeName(*error));
        if (!IsBlank(error->what())) line += std::string(": ") + error->what();
        message = line;

        std::exception_ptr inner = InnerOf(*error);
        const std::exception* innerError = inner ? ErrorOf(inner) : nullptr;
        // A nested value that is not a std::exception also ends the chain, and the message stays
        // that of the error around it.
        if (!innerError) break;
        accumulated = "Rethrow as " + line + "\n" + accumulated;
        current = std::move(inner);
        error = innerError;
    }

    buffer += accumulated;
    buffer += "\n";
    buffer += ExtractFormattedStackTrace(CallStack::Capture(1));
    stackTrace = std::move(buffer);
}

std::string
StackTraceUtility::ExtractFormattedStackTrace(const std::vector<Platform::StackFrame>& stackTrace) {
    using namespace Platform;
    SetupProjectFolder();
    std::string text;
    text.reserve(255);
    for (const StackFrame& frame : stackTrace) {
        // Frames without a method text are left out, and so are those without a declaring type,
        // such as free functions.
        if (frame.method.empty()) continue;
        const MethodSignature method = MethodSignature::Parse(frame.method);
        if (!method.HasDeclaringType()) continue;

        const std::string declaringNamespace = TypeName::Namespace(method.declaringType);
        if (!declaringNamespace.empty()) text += declaringNamespace + ".";
        text += TypeName::Short(method.declaringType);
        text += ":";
        text += method.name;
        text += "(";
        for (std::size_t i = 0; i < method.parameterTypes.size(); ++i) {
            if (i > 0) text += ", ";
            text += TypeName::Short(method.parameterTypes[i]);
        }
        text += ")";
        if (!frame.file.empty() && !IsLoggingCode(method.declaringType)) {
            std::string file = frame.file;
            // Slashed swaps characters one for one, so the folder's length also fits the
            // unconverted path. With the folder "C:/p/", the file "C:\p\src\a.cpp" is cut to
            // "src\a.cpp", and the final conversion gives "src/a.cpp". Files outside the folder
            // keep their full path.
            if (!_projectFolder.empty() && Slashed(file).starts_with(_projectFolder))
                file = file.substr(_projectFolder.size());
            text += " (at " + file + ":" + std::to_string(frame.line) + ")";
        }
        text += "\n";
    }
    return Slashed(std::move(text));
}

void StackTraceUtility::SetupProjectFolder() { _projectFolder = Platform::CallStack::SourceRoot(); }

} // namespace Zelvane::Package
