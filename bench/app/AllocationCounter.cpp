/*
 * Replaces the program's global operator new and delete so that allocations can be counted, and
 * optionally traced, between Open and Close. The operators call Note, which checks the calling
 * thread's flags, raises the count and, while recording, stores a raw backtrace. Names are looked
 * up only later, in Sites, which groups the traces by their innermost frames of interest. The
 * flags belong to each thread but the count and traces are shared without a lock, so only one
 * thread at a time may have a window open.
 */
#include "AllocationCounter.h"

#define BOOST_STACKTRACE_USE_BACKTRACE
#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>

#include <boost/stacktrace/frame.hpp>
#include <execinfo.h>

namespace {

constexpr int kMaxFrames = 24;

struct Trace {
    void* frames[kMaxFrames];
    int size = 0;
};

thread_local bool counting = false;
thread_local bool recording = false;
thread_local bool inside = false; // the counter's own bookkeeping allocates too
std::size_t count = 0;
// A plain pointer is null before any constructor runs, so operator new can be called during static
// initialisation. The vector is made at the first recorded allocation and never freed.
std::vector<Trace>* traces = nullptr;

void Note() {
    if (!counting || inside) return;
    ++count;
    if (!recording) return;
    // Must be set before backtrace and push_back: growing the vector calls operator new, which
    // would come back into Note without end.
    inside = true;
    Trace trace;
    trace.size = backtrace(trace.frames, kMaxFrames);
    if (!traces) traces = new std::vector<Trace>();
    traces->push_back(trace);
    inside = false;
}

void* Allocate(std::size_t size) {
    Note();
    // malloc(0) may return null, which the next line would take for a failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Note();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at 32
    // become (40 + 31) / 32 * 32 = 64, and 0 bytes become 32.
    void* block = std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

// Frames to leave out of a site: those without a name, this counter's own, and those from standard
// library headers, known by "/c++/" in their path. A function whose name starts with "Allocate" is
// dropped wherever it lives.
bool IsPlumbing(const std::string& name, const std::string& file) {
    return name.empty() || name.find("operator new") != std::string::npos ||
           name.find("Note(") != std::string::npos || name.find("Allocate") == 0 ||
           file.find("/c++/") != std::string::npos || file.find("AllocationCounter") != std::string::npos;
}

} // namespace

namespace Zelvane::Bench {

void AllocationCounter::Open() noexcept { counting = true; }
void AllocationCounter::Close() noexcept { counting = false; }
std::size_t AllocationCounter::Count() noexcept { return count; }
void AllocationCounter::Reset() noexcept {
    count = 0;
    if (traces) traces->clear();
}
// The flag belongs to the calling thread, so call this on the thread that opens the window.
void AllocationCounter::RecordSites(bool on) noexcept {
    if (on) {
        // backtrace() loads its unwinder on first use; do that outside any window.
        void* warm[2];
        backtrace(warm, 2);
    }
    recording = on;
}

std::vector<AllocationCounter::Site> AllocationCounter::Sites(std::size_t depth) {
    inside = true;
    std::map<std::vector<std::string>, std::size_t> bySite;
    auto describe = [&](void* address, bool& plumbing) -> std::string {
        const boost::stacktrace::frame frame(address);
        const std::string name = frame.name();
        const std::string file = frame.source_file();
        plumbing = IsPlumbing(name, file);
        return name + " at " + file + ":" + std::to_string(frame.source_line());
    };
    // The same addresses recur in many traces, so each is resolved once and its text and verdict
    // kept.
    std::map<void*, std::pair<std::string, bool>> described;
    for (const Trace& trace : traces ? *traces : std::vector<Trace>{}) {
        std::vector<std::string> key;
        // Frame 0 lies in the counter itself, which called backtrace. Only frames that are kept
        // count towards depth, so with a depth of 4 the walk goes on past plumbing until it has
        // four or the trace ends.
        for (int i = 1; i < trace.size && key.size() < depth; ++i) {
            auto found = described.find(trace.frames[i]);
            if (found == described.end()) {
                bool plumbing = false;
                std::string text = describe(trace.frames[i], plumbing);
                found = described.emplace(trace.frames[i], std::make_pair(std::move(text), plumbing)).first;
            }
            if (!found->second.second) key.push_back(found->second.first);
        }
        // Traces with equal keys add up to one site; those with nothing but plumbing share the
        // empty key.
        ++bySite[key];
    }
    std::vector<Site> sites;
    for (auto& [frames, n] : bySite) sites.push_back({n, frames});
    std::sort(sites.begin(), sites.end(), [](const Site& a, const Site& b) { return a.count > b.count; });
    inside = false;
    return sites;
}

// The divisor must be the number of frames run since Reset: 1500 allocations at one site over 1000
// frames print as 1.5 per frame. The sites add up to the total only if recording was on for all of
// the counting.
void AllocationCounter::PrintSites(std::ostream& out, const std::string& title, int frames,
                                   std::size_t depth) {
    out << title << ": " << Count() << " allocations in " << frames << " frames\n";
    for (const auto& site : Sites(depth)) {
        out << "  " << site.count << " (" << static_cast<double>(site.count) / frames << " per frame)\n";
        for (const auto& frame : site.frames) out << "      " << frame << "\n";
    }
}

} // namespace Zelvane::Bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// Calls malloc directly rather than Allocate, since this form reports failure by returning null,
// not by throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size == 0 ? 1 : size);
}
// Every form of delete ends in free, which takes blocks from both malloc and aligned_alloc, and
// null as well. Releases are not counted.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
