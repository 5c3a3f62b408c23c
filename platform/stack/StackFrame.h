#pragma once
// One frame of a captured call stack.

#include <cstdint>
#include <string>

namespace Zelvane::Platform {

struct StackFrame {
    std::string method; // demangled signature, empty when the address has no symbol
    std::string file;   // source file from the debug info, empty when there is none
    int line = 0;
    std::uintptr_t address = 0;
};

} // namespace Zelvane::Platform
