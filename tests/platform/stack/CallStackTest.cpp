/*
 * Checks that a captured call stack begins at the right frame, with its method, file and line, and
 * that raised errors carry such a stack. Two helpers that are kept out of line each note the line
 * of their own call, which the tests compare with the top frame. The later tests follow the stack
 * record through catching and nesting: an error keeps its own type and name, and one thrown
 * plainly has no record.
 */
#include "platform/stack/CallStack.h"

#include <regex>

#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/stack/StackRecord.h"

using namespace Zelvane::Platform;

namespace {

// Must equal the path of this source under the source root, so it has to change if the file is
// moved or renamed.
const std::string kThisFile = ZELVANE_SOURCE_DIR "/tests/platform/stack/CallStackTest.cpp";

// Both helpers do work after their call, so neither call becomes a jump that leaves no frame.
[[gnu::noinline]] std::vector<StackFrame> CaptureHere(int& line, std::size_t skip) {
    line = __LINE__ + 1;
    std::vector<StackFrame> frames = CallStack::Capture(skip);
    // Leaves the caller with one more than the line of the capture, which is why the test compares
    // the frame with line - 1.
    ++line;
    return frames;
}

[[gnu::noinline]] int RaiseHere(int& line) {
    // Set before the raise, since nothing after it runs; the reference lets the handler read the
    // value once the stack has unwound.
    line = __LINE__ + 1;
    Raise(KeyNotFoundException("missing"));
}

} // namespace

TEST(CallStack, StartsAtTheCallerWithItsFileAndTheLineOfTheCall) {
    int line = 0;
    const std::vector<StackFrame> frames = CaptureHere(line, 0);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].method, "(anonymous namespace)::CaptureHere(int&, unsigned long)");
    EXPECT_EQ(frames[0].file, kThisFile);
    EXPECT_EQ(frames[0].line, line - 1);
    EXPECT_EQ(frames[1].method, "CallStack_StartsAtTheCallerWithItsFileAndTheLineOfTheCall_Test::TestBody()");
    EXPECT_NE(frames[0].address, 0u);
}

TEST(CallStack, SkipDropsTheCallersOwnFrames) {
    int line = 0;
    // A skip of 1 removes the frame of CaptureHere, which is the first one at skip 0, so the test
    // body comes first.
    const std::vector<StackFrame> frames = CaptureHere(line, 1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].method, "CallStack_SkipDropsTheCallersOwnFrames_Test::TestBody()");
}

TEST(CallStack, WritesFramesAsTheLinesAnErrorRecords) {
    EXPECT_EQ(CallStack::FrameLine({"A::B()", "/src/a.cpp", 42, 0x1f}),
              "  at A::B() [0x1f] in /src/a.cpp:42 ");
    // An empty method or file is written as <unknown>, while the address and line are still
    // printed.
    EXPECT_EQ(CallStack::FrameLine({"", "", 0, 0xab}), "  at <unknown> [0xab] in <unknown>:0 ");
    EXPECT_EQ(CallStack::Text({{"f()", "x.cpp", 1, 1}, {"g()", "y.cpp", 2, 2}}),
              "  at f() [0x1] in x.cpp:1 \n  at g() [0x2] in y.cpp:2 ");
}

TEST(StackRecord, ARaisedErrorIsCaughtAsItsOwnKindAndCarriesTheStackOfTheRaise) {
    int line = 0;
    try {
        RaiseHere(line);
        FAIL() << "nothing raised";
    } catch (const KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "missing");
        EXPECT_EQ(ErrorTypeName(error), "Zelvane::Platform::KeyNotFoundException");
        const std::string* text = RecordedStackText(error);
        ASSERT_NE(text, nullptr);
        // Takes the text up to the first newline, which is the frame that raised. Its address
        // changes from build to build, so the pattern accepts any hexadecimal number there.
        const std::string first = text->substr(0, text->find('\n'));
        EXPECT_TRUE(std::regex_match(
            first, std::regex(R"(  at \(anonymous namespace\)::RaiseHere\(int&\) \[0x[0-9a-f]+\] in )" +
                              kThisFile + ":" + std::to_string(line) + " ")))
            << first;
        EXPECT_NE(
            text->find("  at StackRecord_ARaisedErrorIsCaughtAsItsOwnKindAndCarriesTheStackOfTheRaise_Test::"
                       "TestBody() ["),
            std::string::npos);
    }
}

TEST(StackRecord, AnOuterErrorAroundTheCurrentOneKeepsBothStacksAndItsOwnName) {
    try {
        try {
            throw FormatException("plain");
        } catch (...) {
            // The standard call throws a type derived from both the given error and
            // std::nested_exception. The handler can thus catch the outer kind, and ErrorTypeName
            // must report that kind and not the wrapper.
            std::throw_with_nested(WithStack(InvalidOperationException("outer")));
        }
    } catch (const InvalidOperationException& outer) {
        EXPECT_EQ(ErrorTypeName(outer), "Zelvane::Platform::InvalidOperationException");
        ASSERT_NE(RecordedStackText(outer), nullptr);
        const auto* nested = dynamic_cast<const std::nested_exception*>(&outer);
        ASSERT_NE(nested, nullptr);
        try {
            nested->rethrow_nested();
        } catch (const FormatException& inner) {
            EXPECT_EQ(RecordedStackText(inner), nullptr); // thrown without a record
            EXPECT_EQ(ErrorTypeName(inner), "Zelvane::Platform::FormatException");
        }
    }

    // The same naming check for an outer error without a recorded stack.
    try {
        try {
            throw FormatException("inner");
        } catch (...) {
            std::throw_with_nested(ArgumentException("outer"));
        }
    } catch (const ArgumentException& outer) {
        EXPECT_EQ(ErrorTypeName(outer), "Zelvane::Platform::ArgumentException");
    }
}
