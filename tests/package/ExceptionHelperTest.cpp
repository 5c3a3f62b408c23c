/*
 * Checks, line by line, the report built from a routine and an exception_ptr. The error is either
 * wrapped without being thrown, raised through the platform, or nested in another, and each way
 * fills the stack section differently. The report is split into lines and compared by position.
 * Expected frames contain function names, paths and line positions from this very source, so
 * renaming or moving code here can change them.
 */
#include "package/ExceptionHelper.h"

#include <sstream>

#include <gtest/gtest.h>

#include "package/Routines/Routine.h"
#include "platform/core/Errors.h"
#include "platform/stack/StackRecord.h"

using namespace Zelvane::Platform;
using Zelvane::Package::ExceptionHelper;

namespace N {
// Lives in a named namespace so that the report shows it as N.Loader, and gives the tests a public
// way to record a creation stack. No test runs the routine, so its update returns null.
class Loader final : public Zelvane::Routines::Routine {
public:
    int RecordCreation();
    int recorded = 0;

protected:
    std::shared_ptr<StepSequence> RoutineUpdate() override { return nullptr; }
};
// Defined out of line: some builds keep no line table for functions defined in the class.
// The increment keeps the call from becoming a jump that leaves no frame.
[[gnu::noinline]] int Loader::RecordCreation() {
    CreationStackTrace();
    return ++recorded;
}
} // namespace N

// Declared outside every namespace, the unnamed one included, so that its reported type has no
// namespace part.
class GlobalRoutine final : public Zelvane::Routines::Routine {
protected:
    std::shared_ptr<StepSequence> RoutineUpdate() override { return nullptr; }
};

namespace {

// A final line feed adds no empty last element: "a\n\nb\n" gives "a", "", "b". Whether a text ends
// in a line feed must therefore be checked on the text itself.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Returns a raised error and reports through the reference where it was raised. It must not be
// inlined, since a test expects its own frame in the trace.
[[gnu::noinline]] std::exception_ptr RaiseHere(int& line) {
    try {
        // Must stay directly above the Raise call, because the + 1 points at the next line.
        line = __LINE__ + 1;
        Raise(InvalidOperationException("raised"));
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

TEST(RoutineReport, LaysOutTheErrorTheRoutineAndTheSectionsInMarkup) {
    N::Loader routine;
    const std::string report = ExceptionHelper::Messages::CreateExceptionMessageForRoutine(
        routine, std::make_exception_ptr(InvalidOperationException("boom")));
    const std::vector<std::string> lines = Lines(report);
    // Stops the test before the lines are indexed. The current stack has no fixed depth, so what
    // follows it is addressed from the end.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0],
              "Exception thrown inside routine ▸ <b>Zelvane::Platform::InvalidOperationException</b>");
    EXPECT_EQ(lines[1], "<i>ROUTINE TYPE ▸ </i>N.<b>Loader</b>");
    EXPECT_EQ(lines[2], "▾ ▾ ▾ ▾ ▾");
    EXPECT_EQ(lines[3], "<b>▸ ▸ ▸ EXCEPTION ◂ ◂ ◂</b>");
    EXPECT_EQ(lines[4], "boom");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "<b>▸ ▸ ▸ STACK TRACE ◂ ◂ ◂</b>");
    EXPECT_EQ(lines[7], "InvalidOperationException: boom");
    EXPECT_EQ(lines[8], ""); // nothing recorded: the error was never raised
    EXPECT_TRUE(lines[9].starts_with("Zelvane::Package.StackTraceUtility:ExtractStringFromException("))
        << lines[9];
    // The current stack ends with a line feed, then the section's own.
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], "<b>▸ ▸ ▸ CREATION STACK TRACE ◂ ◂ ◂</b>");
    // With no creation stack recorded, this hint takes the place of the frames.
    EXPECT_EQ(lines.back(), "You can call CreationStackTrace method at routine to show creation stack trace");
    EXPECT_FALSE(report.ends_with("\n"));
}

TEST(RoutineReport, ARoutineTypeWithoutNamespaceKeepsThePoint) {
    GlobalRoutine routine;
    const std::vector<std::string> lines = Lines(ExceptionHelper::Messages::CreateExceptionMessageForRoutine(
        routine, std::make_exception_ptr(FormatException("x"))));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "<i>ROUTINE TYPE ▸ </i>.<b>GlobalRoutine</b>");
}

TEST(RoutineReport, ARaisedErrorShowsItsOwnTypeAndWhereItWasRaised) {
    N::Loader routine;
    int line = 0;
    const std::exception_ptr error = RaiseHere(line);
    const std::vector<std::string> lines =
        Lines(ExceptionHelper::Messages::CreateExceptionMessageForRoutine(routine, error));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0],
              "Exception thrown inside routine ▸ <b>Zelvane::Platform::InvalidOperationException</b>");
    EXPECT_EQ(lines[7], "InvalidOperationException: raised");
    // An error frame has a space at both ends and the full source path, unlike creation frames,
    // which show a path relative to the source folder.
    EXPECT_EQ(lines[8], " (anonymous namespace)::RaiseHere(int&) " ZELVANE_SOURCE_DIR
                        "/tests/package/ExceptionHelperTest.cpp:" +
                            std::to_string(line) + " ");
}

TEST(RoutineReport, AWrappedErrorIsNamedByItsOwnType) {
    N::Loader routine;
    std::exception_ptr error;
    try {
        try {
            throw KeyNotFoundException("inner");
        } catch (...) {
            // Must run inside the handler, where it captures the inner error. It throws a
            // library-made type derived from FormatException and std::nested_exception, and the
            // report has to name FormatException, not that type.
            std::throw_with_nested(FormatException("outer"));
        }
    } catch (...) {
        error = std::current_exception();
    }
    const std::vector<std::string> lines =
        Lines(ExceptionHelper::Messages::CreateExceptionMessageForRoutine(routine, error));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Exception thrown inside routine ▸ <b>Zelvane::Platform::FormatException</b>");
    EXPECT_EQ(lines[4], "outer");
    // The message section shows the outer error, but the stack section starts from the innermost
    // one and works outwards.
    EXPECT_EQ(lines[7], "KeyNotFoundException: inner");
    EXPECT_EQ(lines[8], ""); // neither error recorded a stack
    EXPECT_EQ(lines[9], "Rethrow as FormatException: outer");
}

TEST(RoutineReport, ShowsTheCreationStackTraceWhenOneWasRecorded) {
    N::Loader routine;
    // Must stay directly above the call, whose position the caller's frame is expected to show.
    const int line = __LINE__ + 1;
    routine.RecordCreation();
    const std::string report = ExceptionHelper::Messages::CreateExceptionMessageForRoutine(
        routine, std::make_exception_ptr(FormatException("x")));
    // If the heading is absent, find returns npos and substr throws, which fails the test.
    const std::string section = report.substr(report.find("<b>▸ ▸ ▸ CREATION STACK TRACE ◂ ◂ ◂</b>\n"));
    const std::vector<std::string> lines = Lines(section);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[1].starts_with("N.Loader:RecordCreation() (at tests/package/ExceptionHelperTest.cpp:"))
        << lines[1];
    // The frame carries the class name GoogleTest builds from the suite and test names, so
    // renaming this test changes the expected text.
    EXPECT_EQ(lines[2], "RoutineReport_ShowsTheCreationStackTraceWhenOneWasRecorded_Test:TestBody() "
                        "(at tests/package/ExceptionHelperTest.cpp:" +
                            std::to_string(line) + ")");
}
