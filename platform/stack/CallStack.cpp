/*
 * Turns the running thread's stack into readable text. Capture walks it with Boost.Stacktrace and
 * looks up method, file and line for each address, and Text joins the FrameLine of each captured
 * frame. Tags added by the compiler are removed from method names at capture, so the text shows
 * them without.
 */
#include "platform/stack/CallStack.h"

#include <cstdio>

#include <boost/stacktrace.hpp>

#include "platform/stack/MethodSignature.h"

namespace Zelvane::Platform {

// Kept out of line because skip + 1 relies on this function having a frame of its own; inlined, it
// would drop a caller's frame instead.
[[gnu::noinline]] std::vector<StackFrame> CallStack::Capture(std::size_t skip) {
    // One more than asked: the frame of this function itself.
    const boost::stacktrace::stacktrace trace(skip + 1, static_cast<std::size_t>(-1));
    std::vector<StackFrame> frames;
    frames.reserve(trace.size());
    for (const boost::stacktrace::frame& frame : trace) {
        StackFrame captured;
        captured.address = reinterpret_cast<std::uintptr_t>(frame.address());
        if (captured.address == 0) continue;
        // Each address is a return address, just past its call: the call itself is one byte back.
        const boost::stacktrace::frame call(reinterpret_cast<const void*>(captured.address - 1));
        captured.method = MethodSignature::WithoutCompilerTags(call.name());
        captured.file = call.source_file();
        captured.line = static_cast<int>(call.source_line());
        frames.push_back(std::move(captured));
    }
    return frames;
}

std::string CallStack::FrameLine(const StackFrame& frame) {
    // Room for "0x", two hex digits per byte and the closing null: 19 characters for an 8-byte
    // address.
    char address[2 + 2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(address, sizeof address, "0x%jx", static_cast<std::uintmax_t>(frame.address));
    std::string line = "  at ";
    line += frame.method.empty() ? "<unknown>" : frame.method;
    line += " [";
    line += address;
    line += "] in ";
    line += frame.file.empty() ? "<unknown>" : frame.file;
    line += ':';
    line += std::to_string(frame.line);
    line += ' ';
    return line;
}

std::string CallStack::Text(const std::vector<StackFrame>& frames) {
    std::string text;
    for (const StackFrame& frame : frames) {
        if (!text.empty()) text += '\n';
        text += FrameLine(frame);
    }
    return text;
}

std::string CallStack::SourceRoot() { return ZELVANE_STACK_SOURCE_ROOT; }

} // namespace Zelvane::Platform
