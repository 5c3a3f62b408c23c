#include "json/JsonArena.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace Zelvane::Json {

namespace {

// Blocks grow by doubling up to this size; a piece larger than a block gets a block
// of its own.
constexpr std::size_t largestBlockBytes = std::size_t{64} << 10;

char* AlignUp(char* p, std::size_t alignment) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<char*>((address + alignment - 1) & ~(alignment - 1));
}

} // namespace

JsonArena* JsonArena::Create(std::size_t firstBlockBytes) { return new JsonArena(firstBlockBytes); }

JsonArena::~JsonArena() {
    while (_blocks != nullptr) {
        Block* previous = _blocks->previous;
        ::operator delete(_blocks);
        _blocks = previous;
    }
}

void JsonArena::Release() noexcept {
    _held = false;
    _holds.store(_pieces + 1, std::memory_order_relaxed);
    Drop();
}

void* JsonArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (!_held)
        _holds.fetch_add(1, std::memory_order_relaxed);
    else
        ++_pieces;
    for (FreeList& list : _freeLists) {
        if (list.bytes == bytes && list.first != nullptr &&
            reinterpret_cast<std::uintptr_t>(list.first) % alignment == 0) {
            FreePiece* piece = list.first;
            list.first = piece->next;
            return piece;
        }
    }
    char* start = AlignUp(_next, alignment);
    // Aligning may step past the block's end: then the room left is none, not a huge size.
    if (start == nullptr || start > _end || bytes > static_cast<std::size_t>(_end - start))
        return AllocateFromNewBlock(bytes, alignment);
    _next = start + bytes;
    return start;
}

void JsonArena::do_deallocate(void* piece, std::size_t bytes, std::size_t) noexcept {
    if (!_held) {
        Drop();
        return;
    }
    --_pieces;
    // Text buffers may sit at any address; only a piece that can hold the list's link is kept.
    if (bytes < sizeof(FreePiece) || reinterpret_cast<std::uintptr_t>(piece) % alignof(FreePiece) != 0)
        return;
    for (FreeList& list : _freeLists) {
        if (list.bytes == bytes || list.bytes == 0) {
            list.bytes = bytes;
            list.first = new (piece) FreePiece{list.first};
            return;
        }
    }
}

void* JsonArena::AllocateFromNewBlock(std::size_t bytes, std::size_t alignment) {
    const std::size_t needed = sizeof(Block) + bytes + alignment;
    const std::size_t size = std::max(_nextBlockBytes, needed);
    auto* block = static_cast<Block*>(::operator new(size));
    block->previous = _blocks;
    _blocks = block;
    _nextBlockBytes = std::min(_nextBlockBytes * 2, largestBlockBytes);

    char* start = AlignUp(reinterpret_cast<char*>(block + 1), alignment);
    _next = start + bytes;
    _end = reinterpret_cast<char*>(block) + size;
    return start;
}

} // namespace Zelvane::Json
