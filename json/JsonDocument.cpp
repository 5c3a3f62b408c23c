#include "json/JsonDocument.h"

#include <algorithm>
#include <new>

namespace Zelvane::Json {

namespace {

// Blocks grow by doubling up to this size, so a large document takes a few dozen
// of them; a piece of more than a quarter of a block gets a block of its own, so
// little room is left unused at a block's end.
constexpr std::size_t largestBlockBytes = std::size_t{1} << 20;

} // namespace

JsonDocument* JsonDocument::Create(std::size_t firstBlockBytes) { return new JsonDocument(firstBlockBytes); }

JsonDocument::~JsonDocument() {
    while (_blocks != nullptr) {
        Block* previous = _blocks->previous;
        ::operator delete(_blocks);
        _blocks = previous;
    }
}

std::shared_ptr<JsonDocument> JsonDocument::Share() {
    const std::lock_guard lock(_shareMutex);
    if (auto shared = _shared.lock()) return shared;
    // The reference holds the document once for all its copies.
    Hold();
    std::shared_ptr<JsonDocument> shared(this, [](JsonDocument* document) { document->Drop(); });
    _shared = shared;
    return shared;
}

void* JsonDocument::AllocateFromNewBlock(std::size_t bytes) {
    const bool own = _blocks != nullptr && bytes > _nextBlockBytes / 4;
    const std::size_t size = sizeof(Block) + (own ? bytes : std::max(_nextBlockBytes, bytes));
    auto* block = static_cast<Block*>(::operator new(size));
    char* start = reinterpret_cast<char*>(block + 1);
    if (own) {
        // The current block keeps serving the small pieces.
        block->previous = _blocks->previous;
        _blocks->previous = block;
        return start;
    }
    block->previous = _blocks;
    _blocks = block;
    _nextBlockBytes = std::min(_nextBlockBytes * 2, largestBlockBytes);
    _next = start + bytes;
    _end = reinterpret_cast<char*>(block) + size;
    return start;
}

} // namespace Zelvane::Json
