#pragma once
// Captures the current call stack as frames of method, file and line.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/stack/StackFrame.h"

namespace Zelvane::Platform {

class CallStack {
public:
    // Frames from the caller outwards; `skip` drops that many frames of the caller's own.
    static std::vector<StackFrame> Capture(std::size_t skip = 0);

    // The frames as the stack text an error records:
    //   "  at <method> [0x<address>] in <file>:<line> " per frame, joined with "\n".
    static std::string Text(const std::vector<StackFrame>& frames);
    static std::string FrameLine(const StackFrame& frame);

    // The folder this program was built from, with a trailing "/": file names below it
    // can be shown relative to it.
    static std::string SourceRoot();
};

} // namespace Zelvane::Platform
