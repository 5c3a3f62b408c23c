#pragma once

// Counts the heap bytes the C allocator hands out while a measurement runs,
// so the benchmark can report a parser's peak memory against its input size.
// Counting is off outside a measurement; the timed loops pay nothing for it.

#include <cstddef>

namespace Zelvane::Json::Bench {

class AllocationCounter final {
public:
    // Starts counting from zero live bytes.
    static void Start() noexcept;
    static void Stop() noexcept;
    // The most bytes live at once since Start.
    static std::size_t Peak() noexcept;
};

} // namespace Zelvane::Json::Bench
