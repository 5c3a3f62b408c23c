#include "platform/stack/CallStack.h"

#include <gtest/gtest.h>

namespace {
[[gnu::noinline]] std::vector<Zelvane::Platform::StackFrame> CaptureHere(int& line) {
    line = __LINE__ + 1;
    return Zelvane::Platform::CallStack::Capture();
}
}

TEST(CallStack, Probe) {
    int line = 0;
    auto frames = CaptureHere(line);
    for (auto& f : frames) std::printf("%s | %s:%d\n", f.method.c_str(), f.file.c_str(), f.line);
    std::printf("expected line %d\n", line);
}
