// The browser's capture: the runtime's own stack of the wasm functions, named by
// the program's name section; files and lines are not in the program.
#include <cstdlib>
#include <memory>
#include <sstream>

#include <cxxabi.h>
#include <emscripten.h>

#include "platform/stack/CallStack.h"
#include "platform/stack/MethodSignature.h"

namespace Zelvane::Platform {

namespace {

std::string Demangled(const std::string& name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? std::string(plain.get()) : name;
}

// One line of the runtime's stack, "    at NAME (URL:wasm-function[N]:0xOFFSET)"; false for
// a line of the runtime's own script.
bool ReadFrame(const std::string& line, StackFrame& frame) {
    const std::size_t at = line.find("at ");
    const std::size_t function = line.find(":wasm-function[");
    if (at == std::string::npos || function == std::string::npos) return false;
    const std::size_t open = line.rfind(" (", function);
    if (open == std::string::npos || open < at + 3) return false;
    std::string name = line.substr(at + 3, open - at - 3);
    if (name.starts_with("$")) name.erase(0, 1);
    frame.method = MethodSignature::WithoutCompilerTags(Demangled(name));
    if (const std::size_t offset = line.find(":0x", function); offset != std::string::npos)
        frame.address = std::strtoull(line.c_str() + offset + 3, nullptr, 16);
    return true;
}

} // namespace

[[gnu::noinline]] std::vector<StackFrame> CallStack::Capture(std::size_t skip) {
    const int size = emscripten_get_callstack(EM_LOG_JS_STACK, nullptr, 0);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    emscripten_get_callstack(EM_LOG_JS_STACK, text.data(), size);
    std::vector<StackFrame> frames;
    std::istringstream lines(text.c_str());
    std::string line;
    // This function's own frame, then the runtime's capture itself, are left out with the skipped ones.
    std::size_t toSkip = skip + 1;
    while (std::getline(lines, line)) {
        StackFrame frame;
        if (!ReadFrame(line, frame)) continue;
        if (frame.method.find("emscripten_get_callstack") != std::string::npos) continue;
        if (toSkip > 0) {
            --toSkip;
            continue;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace Zelvane::Platform
