#pragma once

#include <atomic>
#include <cstddef>
#include <memory_resource>

namespace Zelvane::Json {

// The memory of one read document: its lists, containers and long texts. Pieces are
// handed out in order from a few large blocks and never reused, so building a
// document costs a handful of heap blocks instead of one per piece, and dropping it
// frees them all at once.
//
// While the creator holds it, a piece given back (the smaller list a growing list
// leaves behind) is kept and handed out again for the next request of that size.
//
// The arena counts the pieces it has handed out and not yet taken back, plus the
// hold of its creator, and frees itself when that count reaches zero. So any part of
// a document kept alone stays valid after the rest is dropped, on any thread. Only
// the creator's thread uses it until Release.
class JsonArena final : public std::pmr::memory_resource {
public:
    // A new arena held by the caller until Release. Its first block holds
    // firstBlockBytes; later blocks grow.
    static JsonArena* Create(std::size_t firstBlockBytes);

    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;

    // Gives up the creator's hold. Pieces given back from then on are not reused.
    void Release() noexcept;

private:
    struct Block {
        Block* previous;
    };
    struct FreePiece {
        FreePiece* next;
    };
    // Pieces given back while the creator holds the arena, by exact size.
    struct FreeList {
        std::size_t bytes = 0;
        FreePiece* first = nullptr;
    };
    static constexpr std::size_t freeListCount = 8;

    explicit JsonArena(std::size_t firstBlockBytes) noexcept : _nextBlockBytes(firstBlockBytes) {}
    ~JsonArena() override;

    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* piece, std::size_t bytes, std::size_t alignment) noexcept override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    void* AllocateFromNewBlock(std::size_t bytes, std::size_t alignment);
    void Drop() noexcept {
        if (_holds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    // Until Release the creator's thread alone counts in _pieces; from then on
    // _holds counts, from any thread.
    bool _held = true;
    std::size_t _pieces = 0;
    std::atomic<std::size_t> _holds{0};
    FreeList _freeLists[freeListCount];
    char* _next = nullptr;
    char* _end = nullptr;
    Block* _blocks = nullptr;
    std::size_t _nextBlockBytes;
};

} // namespace Zelvane::Json
