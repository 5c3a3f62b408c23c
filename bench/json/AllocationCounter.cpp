#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

bool counting = false;
long long liveBytes = 0;
long long peakBytes = 0;

void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    if (counting) {
        liveBytes += static_cast<long long>(malloc_usable_size(block));
        if (liveBytes > peakBytes) peakBytes = liveBytes;
    }
    return block;
}

void Release(void* block) noexcept {
    if (block == nullptr) return;
    if (counting) liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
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

void* operator new(std::size_t size) { return Allocate(size); }

void* operator new[](std::size_t size) { return Allocate(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept { Release(block); }

void operator delete[](void* block) noexcept { Release(block); }

void operator delete(void* block, std::size_t) noexcept { Release(block); }

void operator delete[](void* block, std::size_t) noexcept { Release(block); }

void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }

void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
