// The desktop's capture: Boost.Stacktrace reads method, file and line from the debug info.
#include <boost/stacktrace.hpp>

#include "platform/stack/CallStack.h"
#include "platform/stack/MethodSignature.h"

namespace Zelvane::Platform {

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

} // namespace Zelvane::Platform
