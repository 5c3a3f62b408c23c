/*
 * Checks the text that StackTraceUtility builds from an error and from a list of stack frames.
 * Errors are made with or without a recorded stack text and handed over as exception pointers. The
 * result is compared from its start: the error's line, its cleaned stack text, then the caller's
 * own frames. Nested errors are printed from the innermost outwards. Two tables feed the
 * parameterised tests, one with recorded text to clean and one with single frames to format.
 */
#include "package/StackTraceUtility.h"

#include <sstream>

#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/stack/CallStack.h"
#include "platform/stack/StackRecord.h"

using namespace Zelvane::Platform;
using Zelvane::Package::StackTraceUtility;

namespace {

// Wraps the error together with a stack text chosen by the test, and yields the pointer a catch
// block would get without throwing anything. The expected output therefore does not depend on real
// frames.
template <class E> std::exception_ptr Recorded(E error, std::string stackText) {
    return std::make_exception_ptr(WithStackRecord<E>(std::move(error), std::move(stackText)));
}

// A final newline adds no element, but an empty line in the middle is kept, so an empty stack
// section still takes up one position in the result.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// `name` becomes part of the test's name, so it must be unique within the table and hold just
// letters, digits and underscores.
struct CleaningCase {
    const char* name;
    const char* recorded;
    const char* cleaned;
};

class Cleaning : public testing::TestWithParam<CleaningCase> {};

TEST_P(Cleaning, TurnsRecordedFrameLinesIntoTheShortForm) {
    const std::string text = StackTraceUtility::ExtractStringFromException(
        Recorded(InvalidOperationException("boom"), GetParam().recorded));
    // The caller's frames come after this part and depend on who runs the test, so the comparison
    // stops at the length of the expected text. If the result is shorter, substr returns what
    // there is and the comparison fails.
    const std::string expected = std::string("InvalidOperationException: boom\n") + GetParam().cleaned + "\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

// In the first case "  at " shrinks to one space, "[0x00000] in " goes, the path up to "Assets"
// becomes "(at Assets", and the space after 42 turns into the closing bracket. The native frame
// has no Assets folder in its path, so it gets no brackets and keeps its trailing space.
INSTANTIATE_TEST_SUITE_P(
    StackTraceUtility, Cleaning,
    testing::Values(
        CleaningCase{"PlatformFrameThroughAssets",
                     "  at A.B.C () [0x00000] in C:\\Projects\\Calendar\\Assets\\Scripts\\Loader.cs:42 ",
                     " A.B.C () (at Assets/Scripts/Loader.cs:42)"},
        CleaningCase{"NativeFrameLosesOnlyAtAndAddress",
                     "  at Zelvane::Demo::Loader::Run() [0x55d0c0de] in /work/app/Loader.cpp:12 ",
                     " Zelvane::Demo::Loader::Run() /work/app/Loader.cpp:12 "},
        // The second line's own match ("D:\Assets\Assets") is gone once every occurrence of
        // the first line's match has been replaced.
        CleaningCase{"EveryOccurrenceOfEachMatchIsReplaced",
                     "  at A () [0x0] in D:\\Assets\\a.cs:1 \n  at B () [0x0] in D:\\Assets\\Assets\\b.cs:2 ",
                     " A () (at Assets/a.cs:1)\n B () (at Assets/Assets/b.cs:2)"},
        CleaningCase{"LineNumberWithoutTrailingSpaceIsNotClosed", "  at A () [0x0] in C:\\p\\Assets\\x.cs:9",
                     " A () (at Assets/x.cs:9"},
        CleaningCase{"BackslashesOutsideFramesBecomeSlashes", "see \\\\server\\share", "see //server/share"}),
    [](const testing::TestParamInfo<CleaningCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(StackTraceUtility, InnerErrorsComeFirstWithRethrowLinesBeforeTheirEnclosingErrors) {
    std::exception_ptr error;
    try {
        try {
            try {
                throw WithStackRecord<FormatException>(FormatException("bad digit"),
                                                       "  at In () [0x1] in C:\\p\\Assets\\in.cs:1 ");
            } catch (...) {
                // std::throw_with_nested stores the exception being handled at that moment, so it
                // has to be called inside the catch block. Outside it, the chain would lose its
                // inner error.
                std::throw_with_nested(WithStackRecord<InvalidOperationException>(
                    InvalidOperationException("parse failed"),
                    "  at Mid () [0x2] in C:\\p\\Assets\\mid.cs:2 "));
            }
        } catch (...) {
            // A blank message leaves only the type's name in the error's line.
            std::throw_with_nested(WithStackRecord<ArgumentException>(
                ArgumentException(" \t"), "  at Out () [0x3] in C:\\p\\Assets\\out.cs:3 "));
        }
    } catch (...) {
        error = std::current_exception();
    }

    const std::string expected = "FormatException: bad digit\n"
                                 " In () (at Assets/in.cs:1)\n"
                                 "Rethrow as InvalidOperationException: parse failed\n"
                                 " Mid () (at Assets/mid.cs:2)\n"
                                 "Rethrow as ArgumentException\n"
                                 " Out () (at Assets/out.cs:3)\n";
    const std::string text = StackTraceUtility::ExtractStringFromException(error);
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST(StackTraceUtility, AnErrorRaisedWithoutARecordedStackHasAnEmptyStackSection) {
    const std::string text = StackTraceUtility::ExtractStringFromException(
        std::make_exception_ptr(InvalidOperationException("boom")));
    // 33 is the 31 characters of "InvalidOperationException: boom" plus two newlines, the second
    // of which ends the empty stack section.
    EXPECT_EQ(text.substr(0, 33), "InvalidOperationException: boom\n\n");
}

TEST(StackTraceUtility, EndsWithTheCallersFramesFromTheReportingOperationOutwards) {
    const std::exception_ptr error = std::make_exception_ptr(InvalidOperationException("boom"));
    // The call under test must stay on the line directly below this one, because its number is
    // expected in the caller's frame. Anything put between the two breaks the test.
    const int line = __LINE__ + 1;
    const std::string text = StackTraceUtility::ExtractStringFromException(error);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(
        lines[2].starts_with("Zelvane::Package.StackTraceUtility:ExtractStringFromException(exception_ptr) "
                             "(at package/StackTraceUtility.cpp:"))
        << lines[2];
    // GoogleTest builds this class name from the suite and test names, so renaming the test
    // changes the expected text. The test stands outside the unnamed namespace, which keeps a
    // namespace part out of the frame.
    EXPECT_EQ(lines[3],
              "StackTraceUtility_EndsWithTheCallersFramesFromTheReportingOperationOutwards_Test:TestBody() "
              "(at tests/package/StackTraceUtilityTest.cpp:" +
                  std::to_string(line) + ")");
}

TEST(StackTraceUtility, RefusesANullErrorAndAValueThatIsNotAnError) {
    try {
        StackTraceUtility::ExtractStringFromException(nullptr);
        ADD_FAILURE() << "null accepted";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "ExtractStringFromExceptionInternal called with null exception");
    }
    // An exception pointer may hold any copyable value. An int is not null, yet it has no type
    // name or message to print as an error, and is refused with the same type as null.
    EXPECT_THROW(StackTraceUtility::ExtractStringFromException(std::make_exception_ptr(42)),
                 ArgumentException);
}

namespace {

// An empty `expected` means that the frame yields no line at all, not even a newline.
struct FrameCase {
    const char* name;
    StackFrame frame;
    const char* expected;
};

class FormattedFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(FormattedFrame, IsOneLineOrNone) {
    StackFrame frame = GetParam().frame;
    // Files named from the source root are shown relative to it.
    if (frame.file.starts_with("@/")) frame.file = CallStack::SourceRoot() + frame.file.substr(2);
    EXPECT_EQ(StackTraceUtility::ExtractFormattedStackTrace({frame}), GetParam().expected);
}

// The last two parts of a symbol are type and method: "Zelvane::Demo::Loader::Step() const"
// becomes "Zelvane::Demo.Loader:Step()". Return type, trailing const and clone suffix are dropped.
// A parameter loses its leading namespace, while names inside its template arguments keep theirs,
// as std::allocator does. With an empty file name the location is left out.
INSTANTIATE_TEST_SUITE_P(
    StackTraceUtility, FormattedFrame,
    testing::Values(
        FrameCase{
            "MethodOfANamespacedType",
            {"Zelvane::Routines::Routine::DeepMoveNext(Zelvane::Platform::StepSequence&)",
             "@/package/Routines/Routine.cpp", 88, 1},
            "Zelvane::Routines.Routine:DeepMoveNext(StepSequence&) (at package/Routines/Routine.cpp:88)\n"},
        FrameCase{"TypeWithoutNamespaceAndAFileOutsideTheProject",
                  {"Loader::Run(int, char const*)", "C:\\games\\Loader.cs", 5, 1},
                  "Loader:Run(int, char const*) (at C:/games/Loader.cs:5)\n"},
        FrameCase{"TemplateWithReturnTypeAndCloneSuffix",
                  {"void Zelvane::Demo::Tasks::Run<int>(std::vector<int, std::allocator<int> > const&) "
                   "[clone .actor]",
                   "", 0, 1},
                  "Zelvane::Demo.Tasks:Run<int>(vector<int, std::allocator<int> > const&)\n"},
        FrameCase{"ConstMethod",
                  {"Zelvane::Demo::Loader::Step() const", "/elsewhere/Loader.cpp", 7, 1},
                  "Zelvane::Demo.Loader:Step() (at /elsewhere/Loader.cpp:7)\n"},
        FrameCase{"EngineLogShowsNoLocation",
                  {"Zelvane::Platform::EngineLog::Write(Zelvane::Platform::LogEntry)",
                   "@/platform/core/EngineLog.cpp", 50, 1},
                  "Zelvane::Platform.EngineLog:Write(LogEntry)\n"},
        FrameCase{"FunctionWithoutDeclaringType", {"main", "@/app/main.cpp", 3, 1}, ""},
        FrameCase{"AddressWithoutSymbol", {"", "", 0, 1}, ""}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

} // namespace
