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

// Two words, made whole in a register and stored and loaded as one (a cell written
// in pieces and read back whole stalls the processor, and cells pass through memory
// on every value). The first word holds a pointer, a number or a flag, or the first
// eight bytes of a short text; the second the rest of a short text or a long
// text's length, then the short text's length (byte 14) and the kind (byte 15).
struct JsonCell {
    static constexpr std::size_t shortTextCapacity = 14;
    static_assert(std::endian::native == std::endian::little);

    // A vector of the compiler's, aligned as a pointer, so that it may sit anywhere a
    // pointer may. A typedef: clang lowers a vector's alignment for it, not for an alias.
    typedef std::uint64_t Words __attribute__((vector_size(16), aligned(8)));
    Words words;

    static JsonCell Of(JsonCellKind kind, std::uint64_t first = 0, std::uint64_t rest = 0) noexcept {
        return {Words{first, rest | (static_cast<std::uint64_t>(kind) << 56)}};
    }
    std::uint64_t First() const noexcept { return words[0]; }
    std::uint64_t Second() const noexcept { return words[1]; }
    static JsonCell Boolean(bool value) noexcept { return Of(JsonCellKind::Boolean, value ? 1 : 0); }
    static JsonCell Integer(std::int32_t value) noexcept {
        return Of(JsonCellKind::Integer, std::bit_cast<std::uint32_t>(value));
    }
    static JsonCell Float(float value) noexcept {
        return Of(JsonCellKind::Float, std::bit_cast<std::uint32_t>(value));
    }
    // text.size() must not pass shortTextCapacity.
    static JsonCell ShortText(std::string_view text) noexcept {
        unsigned char bytes[16] = {};
        if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
        std::uint64_t first;
        std::uint64_t rest;
        std::memcpy(&first, bytes, 8);
        std::memcpy(&rest, bytes + 8, 8);
        return Of(JsonCellKind::ShortText, first, rest | (static_cast<std::uint64_t>(text.size()) << 48));
    }
    // The same from a text with at least 16 readable bytes from its start: two
    // loads and masks instead of a copy of unknown length.
    static JsonCell ShortTextFromWideView(const char* text, std::size_t length) noexcept {
        std::uint64_t first;
        std::uint64_t rest;
        std::memcpy(&first, text, 8);
        std::memcpy(&rest, text + 8, 8);
        // Keep the text's bytes only: length bits of the two words, from the lowest.
        const unsigned firstBits = length >= 8 ? 64 : static_cast<unsigned>(length) * 8;
        const unsigned restBits = length > 8 ? static_cast<unsigned>(length - 8) * 8 : 0;
        first &= firstBits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << firstBits) - 1;
        rest &= (std::uint64_t{1} << restBits) - 1;
        return Of(JsonCellKind::ShortText, first, rest | (static_cast<std::uint64_t>(length) << 48));
    }
    static JsonCell Pointing(JsonCellKind kind, const void* pointer, std::uint64_t length = 0) noexcept {
        return Of(kind, reinterpret_cast<std::uintptr_t>(pointer), length);
    }

    JsonCellKind Kind() const noexcept { return static_cast<JsonCellKind>(Second() >> 56); }
    void SetKind(JsonCellKind kind) noexcept {
        words[1] = (Second() & ~(std::uint64_t{0xFF} << 56)) | (static_cast<std::uint64_t>(kind) << 56);
    }
    bool BooleanValue() const noexcept { return First() != 0; }
    std::int32_t IntegerValue() const noexcept {
        return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(First()));
    }
    float FloatValue() const noexcept { return std::bit_cast<float>(static_cast<std::uint32_t>(First())); }
    template <class T> T* Pointer() const noexcept {
        return reinterpret_cast<T*>(static_cast<std::uintptr_t>(First()));
    }
    std::uint64_t Length() const noexcept { return Second() & ((std::uint64_t{1} << 48) - 1); }
    // A short text's characters, which live in the cell itself.
    std::string_view ShortTextView() const noexcept {
        return std::string_view(reinterpret_cast<const char*>(this), (Second() >> 48) & 0xFF);
    }
};

static_assert(sizeof(JsonCell) == 16 && alignof(JsonCell) == 8);

} // namespace Zelvane::Json
