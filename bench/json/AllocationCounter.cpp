#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>

#include <malloc.h>

// The C allocation functions are replaced for the whole program, so every
// parser's memory is counted, whether it comes through operator new or straight
// from malloc. They hand the work to the C library's own entry points.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

bool counting = false;
long long liveBytes = 0;
long long peakBytes = 0;

void* Counted(void* block) noexcept {
    if (counting && block != nullptr) {
        liveBytes += static_cast<long long>(malloc_usable_size(block));
        if (liveBytes > peakBytes) peakBytes = liveBytes;
    }
    return block;
}

void Uncount(void* block) noexcept {
    if (counting && block != nullptr) liveBytes -= static_cast<long long>(malloc_usable_size(block));
}

} // namespace

namespace Zelvane::Json::Bench {

void AllocationCounter::Start() noexcept {
    liveBytes = 0;
    peakBytes = 0;
    counting = true;
}

void AllocationCounter::Stop() noexcept { counting = false; }

std::size_t AllocationCounter::Peak() noexcept { return static_cast<std::size_t>(peakBytes); }

} // namespace Zelvane::Json::Bench

extern "C" {

void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }

void* realloc(void* block, std::size_t size) {
    Uncount(block);
    return Counted(__libc_realloc(block, size));
}

void* memalign(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    void* allocated = Counted(__libc_memalign(alignment, size));
    if (allocated == nullptr) return ENOMEM;
    *block = allocated;
    return 0;
}

void free(void* block) {
    Uncount(block);
    __libc_free(block);
}
}
