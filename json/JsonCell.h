#pragma once

// The 16 bytes every JsonValue (and every name) consists of. A cell is plain
// data: who owns what it points to is told by its kind, and only JsonValue acts
// on that. The reader builds documents from cells directly.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Zelvane::Json {

enum class JsonCellKind : std::uint8_t {
    Null,
    Boolean,
    Integer,
    Float,
    NullText,
    ShortText,
    // From here on the cell points to shared memory.
    // Inside a document: the document owns the payload, the cell holds nothing.
    DocumentText,
    DocumentObject,
    DocumentArray,
    // Anywhere else: the cell holds its payload's owner.
    HeldText,
    HeldObject,
    HeldArray,
    // A container given by its own shared reference, kept in a holder.
    SharedObject,
    SharedArray,
};

struct JsonCell {
    static constexpr std::size_t shortTextCapacity = 14;
    static_assert(std::endian::native == std::endian::little);

    // A pointer in the first eight bytes, a text's length in the next six; or a
    // short text in all fourteen; or a number or flag at the start.
    alignas(8) unsigned char payload[shortTextCapacity];
    std::uint8_t shortLength;
    JsonCellKind kind;

    static JsonCell Of(JsonCellKind kind) noexcept {
        JsonCell cell{};
        cell.kind = kind;
        return cell;
    }
    static JsonCell Boolean(bool value) noexcept {
        JsonCell cell = Of(JsonCellKind::Boolean);
        cell.payload[0] = value ? 1 : 0;
        return cell;
    }
    static JsonCell Integer(std::int32_t value) noexcept {
        JsonCell cell = Of(JsonCellKind::Integer);
        std::memcpy(cell.payload, &value, sizeof value);
        return cell;
    }
    static JsonCell Float(float value) noexcept {
        JsonCell cell = Of(JsonCellKind::Float);
        std::memcpy(cell.payload, &value, sizeof value);
        return cell;
    }
    // text.size() must not pass shortTextCapacity.
    static JsonCell ShortText(std::string_view text) noexcept {
        JsonCell cell = Of(JsonCellKind::ShortText);
        cell.shortLength = static_cast<std::uint8_t>(text.size());
        if (!text.empty()) std::memcpy(cell.payload, text.data(), text.size());
        return cell;
    }
    static JsonCell Pointing(JsonCellKind kind, const void* pointer, std::uint64_t length = 0) noexcept {
        JsonCell cell = Of(kind);
        std::memcpy(cell.payload, &pointer, sizeof pointer);
        std::memcpy(cell.payload + sizeof pointer, &length, shortTextCapacity - sizeof pointer);
        return cell;
    }

    bool BooleanValue() const noexcept { return payload[0] != 0; }
    std::int32_t IntegerValue() const noexcept { return std::bit_cast<std::int32_t>(FirstWord()); }
    float FloatValue() const noexcept { return std::bit_cast<float>(FirstWord()); }
    template <class T> T* Pointer() const noexcept {
        void* pointer;
        std::memcpy(&pointer, payload, sizeof pointer);
        return static_cast<T*>(pointer);
    }
    std::uint64_t Length() const noexcept {
        std::uint64_t length = 0;
        std::memcpy(&length, payload + sizeof(void*), shortTextCapacity - sizeof(void*));
        return length;
    }

private:
    std::uint32_t FirstWord() const noexcept {
        std::uint32_t word;
        std::memcpy(&word, payload, sizeof word);
        return word;
    }
};

static_assert(sizeof(JsonCell) == 16);

} // namespace Zelvane::Json
