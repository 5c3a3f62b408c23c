#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "json/JsonOwner.h"

namespace Zelvane::Json {

// The memory of one read document: its containers, their members and its long
// texts, handed out in order from a few large blocks and never given back one by
// one, so dropping the document frees its blocks and nothing else. Only the
// thread that builds it allocates from it.
//
// Every long text is preceded by a pointer to its owner, so that a value holding
// the text alone can find what to hold.
class JsonDocument final : public JsonOwner {
public:
    // A new document held by the caller. Its first block holds firstBlockBytes.
    static JsonDocument* Create(std::size_t firstBlockBytes);

    // The size of the owner pointer stored in front of each text is meant here.
    // NOLINTBEGIN(bugprone-sizeof-expression)

    // The bytes a text of that length takes, its owner pointer included.
    static constexpr std::size_t TextBytes(std::size_t length) noexcept {
        return sizeof(JsonOwner*) + length;
    }

    // Eight-byte aligned room for bytes.
    void* Allocate(std::size_t bytes) {
        bytes = (bytes + alignment - 1) & ~(alignment - 1);
        if (bytes > static_cast<std::size_t>(_end - _next)) return AllocateFromNewBlock(bytes);
        void* piece = _next;
        _next += bytes;
        return piece;
    }

    // A copy of the text in this document; its characters, not null-terminated.
    const char* CopyText(std::string_view text) {
        auto* piece = static_cast<char*>(Allocate(TextBytes(text.size())));
        const JsonOwner* owner = this;
        std::memcpy(piece, &owner, sizeof owner);
        std::memcpy(piece + sizeof owner, text.data(), text.size());
        return piece + sizeof owner;
    }

    // The owner of a text that CopyText made.
    static JsonOwner* OwnerOfText(const char* text) noexcept {
        JsonOwner* owner;
        std::memcpy(&owner, text - sizeof owner, sizeof owner);
        return owner;
    }
    // NOLINTEND(bugprone-sizeof-expression)

    // A shared reference that holds the document; every reference handed out while
    // one is alive shares its count.
    std::shared_ptr<JsonDocument> Share();

private:
    struct Block {
        Block* previous;
    };
    static constexpr std::size_t alignment = 8;

    explicit JsonDocument(std::size_t firstBlockBytes) noexcept : _nextBlockBytes(firstBlockBytes) {}
    ~JsonDocument() override;

    void* AllocateFromNewBlock(std::size_t bytes);

    char* _next = nullptr;
    char* _end = nullptr;
    Block* _blocks = nullptr;
    std::size_t _nextBlockBytes;
    std::mutex _shareMutex;
    std::weak_ptr<JsonDocument> _shared;
};

} // namespace Zelvane::Json
