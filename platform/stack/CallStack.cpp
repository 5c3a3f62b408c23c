/*
 * Turns captured frames into text, with Text joining the lines that FrameLine formats.
 */
#include "platform/stack/CallStack.h"

#include <cstdio>

namespace Zelvane::Platform {

std::string CallStack::FrameLine(const StackFrame& frame) {
    // Room for "0x", two hex digits a byte and the terminating zero: 19 characters with 8-byte
    // addresses.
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
        // FrameLine's result is not empty, so empty text means the first frame: no line feed leads
        // or trails.
        if (!text.empty()) text += '\n';
        text += FrameLine(frame);
    }
    return text;
}

std::string CallStack::SourceRoot() { return ZELVANE_STACK_SOURCE_ROOT; }

} // namespace Zelvane::Platform
