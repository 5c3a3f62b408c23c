#pragma once
// Counts heap allocations made through operator new while a window is open, so
// a benchmark can report allocations per frame. With site recording on, each
// counted allocation also keeps its caller's return addresses, to tell where the
// allocations of a frame come from.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace Zelvane::Bench {

class AllocationCounter final {
public:
    // Counting on the calling thread only: the HTTP worker's allocations are not the frame's.
    static void Open() noexcept;
    static void Close() noexcept;
    static std::size_t Count() noexcept;
    static void Reset() noexcept;

    static void RecordSites(bool on) noexcept;

    struct Site {
        std::size_t count = 0;
        std::vector<std::string> frames; // innermost first: "method at file:line"
    };
    // Recorded sites, most frequent first, each keyed by its innermost `depth` frames
    // outside the allocator and the standard library.
    static std::vector<Site> Sites(std::size_t depth);
    // The recorded count and sites over `frames` frames, most frequent first, with their shares per frame.
    static void PrintSites(std::ostream& out, const std::string& title, int frames, std::size_t depth);
};

} // namespace Zelvane::Bench
