#include "json/JsonReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "json/JsonArena.h"
#include "json/JsonArray.h"
#include "json/JsonErrors.h"
#include "json/Utf8Text.h"

namespace Zelvane::Json {

namespace {

constexpr std::int32_t maxDepthLimit = 4096;

enum class FrameType : std::uint8_t { Value = 0, Object = 1, Array = 2 };

// One slot of the frame stack, stored by value. Only the part that _type selects
// is meaningful.
struct Frame {
    // The lists take their memory from the document's arena.
    explicit Frame(std::pmr::memory_resource* arena) noexcept : _properties(arena), _values(arena) {}

    // Turns the slot into a new frame of that type. The lists of a finished frame
    // were handed to its container, so only the flags need clearing.
    void Start(FrameType type) noexcept {
        _type = type;
        _awaitFlag = 0;
        _awaitNext = false;
        _awaitValue = false;
    }

    FrameType _type = FrameType::Value;
    // Value: 0 not started, 1 a child Object frame was started, 2 a child Array frame.
    std::uint8_t _awaitFlag = 0;
    // Object and Array: a comma was consumed and no member followed it yet.
    bool _awaitNext = false;
    // Object and Array: a child Value frame was started.
    bool _awaitValue = false;
    // Object: members read so far, and the name of the member being read, a view
    // of the text until the member is added.
    JsonObject::PropertyList _properties;
    std::string_view _propertyName;
    // Array: elements read so far.
    JsonArray::ValueList _values;
};

constexpr bool IsUnreadable(char c) noexcept { return c == ' ' || c == '\n' || c == '\t'; }

constexpr bool IsAsciiDigit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

constexpr bool EndsNumber(char c) noexcept { return IsUnreadable(c) || c == ',' || c == '}' || c == ']'; }

// Byte search eight bytes at a time: a zero byte of word ^ (ones * c) marks c.
// The lowest byte of a loaded word is the first in the text.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t ones = 0x0101010101010101ull;
constexpr std::uint64_t highs = 0x8080808080808080ull;

// The high bit of each byte equal to c; only the lowest one is sure to be right,
// which is all a search for the first match needs.
constexpr std::uint64_t Matches(std::uint64_t word, char c) noexcept {
    const std::uint64_t x = word ^ (ones * static_cast<unsigned char>(c));
    return (x - ones) & ~x & highs;
}

// The high bit of every byte equal to c, each one exact.
constexpr std::uint64_t AllMatches(std::uint64_t word, char c) noexcept {
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t x = word ^ (ones * static_cast<unsigned char>(c));
    return ~(((x & lows) + lows) | x | lows);
}

inline std::uint64_t Load(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The parse context of one Parse call. Cursor walks bytes; positions for messages
// are counted in UTF-16 units only when a failure is reported.
struct Control {
    Control(std::vector<Frame>& frames, JsonArena* arena, bool allowUnusedCommas, const char* start,
            const char* end) noexcept
        : _frames(frames), Arena(arena), AllowUnusedCommas(allowUnusedCommas), Start(start), Cursor(start),
          End(end) {}

    // Capacity is the maximum depth, reserved once; a slot is constructed when the
    // stack first reaches it, so a shallow document pays only for what it uses.
    std::vector<Frame>& _frames;
    // Lists, containers and long texts of the document come from here.
    JsonArena* Arena;
    bool AllowUnusedCommas;
    std::int32_t FramePointer = 0;
    // The character after the root's opening brace: position 0.
    const char* Start;
    const char* Cursor;
    const char* End;
    JsonValue Value;
    std::shared_ptr<JsonObject> Object;
    std::shared_ptr<JsonArray> Array;

    std::size_t Offset(const char* at) const noexcept { return Utf8Text::Utf16Length(Start, at); }

    char First() const;
    void MoveCursor(std::size_t count) noexcept { Cursor += count; }

    void SkipUnreadable() noexcept {
        if (Cursor == End || !IsUnreadable(*Cursor)) return;
        // Line breaks and indentation come in runs; take them eight bytes at a time.
        for (++Cursor; End - Cursor >= 8; Cursor += 8) {
            const std::uint64_t word = Load(Cursor);
            const std::uint64_t readable =
                ~(AllMatches(word, ' ') | AllMatches(word, '\n') | AllMatches(word, '\t')) & highs;
            if (readable != 0) {
                Cursor += __builtin_ctzll(readable) >> 3;
                return;
            }
        }
        while (Cursor != End && IsUnreadable(*Cursor)) ++Cursor;
    }

    // Drops count characters and the whitespace after them, never more than the rest.
    void MoveCursorAndSkipUnreadable(std::size_t count) noexcept {
        if (count >= static_cast<std::size_t>(End - Cursor)) {
            Cursor = End;
            return;
        }
        Cursor += count;
        SkipUnreadable();
    }

    void SetNext(FrameType type);
};

// Failures. They are kept out of line so that the paths that read good text stay short.

[[noreturn, gnu::noinline, gnu::cold]] void ThrowEndOfText() { throw JsonIndexOutOfRangeException(); }

[[noreturn, gnu::noinline, gnu::cold]] void ThrowInvalid() { throw JsonException(); }

std::string Character(const char* at, const char* end) {
    std::string text;
    Utf8Text::AppendCharacter(text, at, end);
    return text;
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowAt(const Control& control, const char* before,
                                                    const char* at, const char* after, std::size_t position) {
    throw JsonException(before + Character(at, control.End) + after + std::to_string(position));
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowStringError(const Control& control, const char* message,
                                                             const char* quote) {
    throw JsonException(message + std::to_string(control.Offset(quote)));
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowNumberError(const Control& control, const char* begin,
                                                             const char* end, const char* problem,
                                                             bool overflow) {
    const std::string message = "number " + std::string(begin, end) + " is " + problem + " at " +
                                std::to_string(control.Offset(begin));
    if (overflow) throw JsonOverflowException(message);
    throw JsonFormatException(message);
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowMaxDepth() { throw JsonException("Max depth reached"); }

inline char Control::First() const {
    if (Cursor == End) ThrowEndOfText();
    return *Cursor;
}

inline void Control::SetNext(FrameType type) {
    const auto next = static_cast<std::size_t>(FramePointer + 1);
    if (next >= _frames.capacity()) ThrowMaxDepth();
    if (next == _frames.size()) _frames.emplace_back(Arena);
    _frames[next].Start(type);
}

// Numbers.

// The length in bytes of the Unicode decimal digit at p, a character outside
// ASCII, or 0 when it is none. Any decimal digit of the basic plane counts. Such
// a digit takes more than one byte, which is how the scan tells it from 0 to 9,
// the only digits the conversions take.
[[gnu::noinline]] std::size_t UnicodeDigitLength(const char* p, const char* end) noexcept {
    const Utf8Text::CodePoint codePoint = Utf8Text::Decode(p, end);
    if (codePoint.value >= 0x10000 || !Utf8Text::IsDecimalDigit(codePoint.value)) return 0;
    return codePoint.length;
}

// The length in bytes of the decimal digit at p, or 0 when there is none.
inline std::size_t DigitLength(const char* p, const char* end) {
    if (p >= end) ThrowEndOfText();
    const auto c = static_cast<unsigned char>(*p);
    if (static_cast<unsigned>(c - '0') < 10u) return 1;
    if (c < 0x80) return 0;
    return UnicodeDigitLength(p, end);
}

struct NumberScan {
    const char* end;
    bool nonAscii;
};

// Skips the digits from p on; the character where it stops has been read.
inline const char* SkipDigits(const char* p, const char* end, NumberScan& scan) {
    for (;;) {
        while (p < end && IsAsciiDigit(*p)) ++p;
        if (p < end && static_cast<unsigned char>(*p) < 0x80) return p;
        const std::size_t length = DigitLength(p, end);
        if (length == 0) return p;
        scan.nonAscii = true;
        p += length;
    }
}

// Scans the number that starts at s, the character after any sign. Positions in
// its messages are one more than the true position for an unsigned number.
NumberScan CheckNumber(const Control& control, const char* s, bool hasSign) {
    const char* end = control.End;
    const std::size_t shift = hasSign ? 0 : 1;
    const auto expectDigitAt = [&](const char* at) {
        const std::size_t length = DigitLength(at, end);
        if (length == 0) ThrowAt(control, "expect number but was ", at, " at ", control.Offset(at) + shift);
        return length;
    };
    NumberScan scan{s, false};
    std::size_t length = expectDigitAt(s);
    scan.nonAscii = length > 1;
    const char* p = SkipDigits(s + length, end, scan);
    if (*p == '.') {
        length = expectDigitAt(p + 1);
        scan.nonAscii |= length > 1;
        p = SkipDigits(p + 1 + length, end, scan);
    }
    if (*p == 'e' || *p == 'E') {
        const char* k = p + 1;
        if (k >= end) ThrowEndOfText();
        if (*k == '-' || *k == '+') k = p + 2;
        length = expectDigitAt(k);
        scan.nonAscii |= length > 1;
        p = SkipDigits(k + length, end, scan);
    }
    if (p >= end) ThrowEndOfText();
    if (!EndsNumber(*p)) ThrowAt(control, "unexpected end symbol ", p, " at ", control.Offset(p) + shift);
    scan.end = p;
    return scan;
}

// Whether a number that the float conversion found out of range is too large
// (rather than too small): its decimal magnitude decides.
bool IsBeyondFloatRange(const char* digits, const char* end) {
    std::int64_t integerDigits = 0;
    std::int64_t fractionZeros = 0;
    bool significant = false;
    const char* p = digits;
    for (; p < end && IsAsciiDigit(*p); ++p) {
        if (*p != '0') significant = true;
        if (significant) ++integerDigits;
    }
    if (p < end && *p == '.') {
        for (++p; p < end && IsAsciiDigit(*p); ++p) {
            if (*p != '0') significant = true;
            if (!significant) ++fractionZeros;
        }
    }
    std::int64_t exponent = 0;
    bool negativeExponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (*p == '-' || *p == '+') negativeExponent = *p++ == '-';
        for (; p < end && IsAsciiDigit(*p); ++p) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (*p - '0');
        }
    }
    const std::int64_t magnitude =
        (integerDigits > 0 ? integerDigits : -fractionZeros) + (negativeExponent ? -exponent : exponent);
    return magnitude > 0;
}

// The float of the well-formed ASCII number [begin, end), correctly rounded.
void ReadFloat(Control& control, const char* begin, const char* digits, const char* end) {
    const bool negative = *begin == '-';
    float value = 0.0f;
    const auto result = std::from_chars(negative ? begin : digits, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (IsBeyondFloatRange(digits, end)) {
            ThrowNumberError(control, begin, end, "outside the 32-bit float range", true);
        }
        value = negative ? -0.0f : 0.0f;
    }
    control.Value = JsonValue(value);
    control.Cursor = end;
}

// Other digits, and every malformed number. Numbers of ASCII digits never get here:
// ReadNumber converts them while it scans.
[[gnu::noinline]] void ReadScannedNumber(Control& control, bool hasSign) {
    const char* begin = control.Cursor;
    const char* digits = begin + (hasSign ? 1 : 0);
    const NumberScan scan = CheckNumber(control, digits, hasSign);
    if (scan.nonAscii) ThrowNumberError(control, begin, scan.end, "not in a valid format", false);
    ReadFloat(control, begin, digits, scan.end);
}

// A float of ASCII digits from p on (after its integer digits, whose value is
// significand, saturated). False for anything else, which the general path reads and
// judges again. When the significand fits a float exactly and the power of ten lies
// within 10^-10..10^10, one float operation on two exact floats gives the correctly
// rounded value; otherwise the general conversion does.
inline bool ReadAsciiFloat(Control& control, const char* begin, const char* digits, const char* p,
                           std::uint64_t significand) {
    constexpr std::uint64_t exactSignificand = std::uint64_t{1} << 24;
    constexpr float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr int largestPower = 10;
    const char* end = control.End;
    bool exact = significand <= exactSignificand;
    int power = 0;
    if (p < end && *p == '.') {
        ++p;
        if (p == end || !IsAsciiDigit(*p)) return false;
        for (; p < end && IsAsciiDigit(*p); ++p) {
            if (exact) {
                significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
                exact = significand <= exactSignificand;
                --power;
            }
        }
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '-' || *p == '+')) negativeExponent = *p++ == '-';
        if (p == end || !IsAsciiDigit(*p)) return false;
        int exponent = 0;
        for (; p < end && IsAsciiDigit(*p); ++p) {
            if (exponent <= 2 * largestPower) exponent = exponent * 10 + (*p - '0');
        }
        power += negativeExponent ? -exponent : exponent;
    }
    if (p == end || !EndsNumber(*p)) return false;
    if (!exact || power < -largestPower || power > largestPower) {
        ReadFloat(control, begin, digits, p);
        return true;
    }
    float value = static_cast<float>(significand);
    value = power < 0 ? value / powersOfTen[-power] : value * powersOfTen[power];
    control.Value = JsonValue(*begin == '-' ? -value : value);
    control.Cursor = p;
    return true;
}

inline void ReadNumber(Control& control, bool hasSign) {
    const char* begin = control.Cursor;
    const char* end = control.End;
    const char* digits = begin + (hasSign ? 1 : 0);

    // Plain integers of ASCII digits are converted while scanning.
    const char* p = digits;
    std::uint64_t value = 0;
    for (; p < end && IsAsciiDigit(*p); ++p) {
        if (value < 10'000'000'000ull) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (p != digits && p < end && EndsNumber(*p)) {
        const bool negative = *begin == '-';
        if (value > (negative ? 2147483648ull : 2147483647ull)) {
            ThrowNumberError(control, begin, p, "outside the 32-bit integer range", true);
        }
        control.Value = JsonValue(static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                                                     : static_cast<std::int64_t>(value)));
        control.Cursor = p;
        return;
    }
    if (p != digits && p < end && ReadAsciiFloat(control, begin, digits, p, value)) return;
    ReadScannedNumber(control, hasSign);
}

// Strings.

// The first double quote at or after p, or end.
inline const char* FindQuote(const char* p, const char* end) noexcept {
    for (; end - p >= 8; p += 8) {
        if (const std::uint64_t found = Matches(Load(p), '"')) return p + (__builtin_ctzll(found) >> 3);
    }
    while (p < end && *p != '"') ++p;
    return p;
}

// The first double quote or backslash at or after p, or end.
inline const char* FindQuoteOrBackslash(const char* p, const char* end) noexcept {
    for (; end - p >= 8; p += 8) {
        const std::uint64_t word = Load(p);
        if (const std::uint64_t found = Matches(word, '"') | Matches(word, '\\')) {
            return p + (__builtin_ctzll(found) >> 3);
        }
    }
    while (p < end && *p != '"' && *p != '\\') ++p;
    return p;
}

inline void ReadString(Control& control) {
    const char* quote = control.Cursor;
    const char* end = control.End;
    const char* p = quote + 1;
    for (;;) {
        p = FindQuoteOrBackslash(p, end);
        if (p == end) ThrowStringError(control, "string without close quote at ", quote);
        if (*p == '"') break;
        // A backslash protects the next character, whatever it is.
        if (p + 1 == end) ThrowStringError(control, "backslash without control symbol at ", quote);
        p += 2;
    }
    control.Value =
        JsonValue(std::string_view(quote + 1, static_cast<std::size_t>(p - quote - 1)), control.Arena);
    control.Cursor = p + 1;
}

// Frame steps: true when the step started a child frame, which runs next; false
// when the frame finished and left its result in the context.

inline bool StartsWith(const Control& control, const char* word, std::size_t length) {
    return static_cast<std::size_t>(control.End - control.Cursor) >= length &&
           std::memcmp(control.Cursor, word, length) == 0;
}

[[gnu::noinline]] bool StepValueOther(Control& control) {
    if (DigitLength(control.Cursor, control.End) != 0) {
        ReadScannedNumber(control, false);
        return false;
    }
    ThrowAt(control, "unexpected open token value \"", control.Cursor, "\" at ",
            control.Offset(control.Cursor));
}

inline bool StepValue(Frame& frame, Control& control) {
    if (control.Cursor == control.End) ThrowEndOfText();
    if (frame._awaitFlag == 1) {
        control.Value = JsonValue(std::move(control.Object));
        return false;
    }
    if (frame._awaitFlag == 2) {
        control.Value = JsonValue(std::move(control.Array));
        return false;
    }
    // Keywords need five characters left, "true" and "null" included; inside a
    // complete document a closing bracket always follows.
    const bool fiveLeft = control.End - control.Cursor >= 5;
    switch (*control.Cursor) {
    case '"':
        ReadString(control);
        return false;
    case '+':
    case '-':
        ReadNumber(control, true);
        return false;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        ReadNumber(control, false);
        return false;
    case 'f':
        if (!fiveLeft || !StartsWith(control, "false", 5)) ThrowInvalid();
        control.Value = JsonValue(false);
        control.MoveCursor(5);
        return false;
    case 't':
        if (!fiveLeft || !StartsWith(control, "true", 4)) ThrowInvalid();
        control.Value = JsonValue(true);
        control.MoveCursor(4);
        return false;
    case 'n':
        if (!fiveLeft || !StartsWith(control, "null", 4)) ThrowInvalid();
        control.Value = JsonValue::Null();
        control.MoveCursor(4);
        return false;
    case '{':
        frame._awaitFlag = 1;
        control.MoveCursorAndSkipUnreadable(1);
        control.SetNext(FrameType::Object);
        return true;
    case '[':
        frame._awaitFlag = 2;
        control.MoveCursorAndSkipUnreadable(1);
        control.SetNext(FrameType::Array);
        return true;
    default:
        return StepValueOther(control);
    }
}

inline bool StepObject(Frame& frame, Control& control) {
    if (frame._awaitValue) {
        frame._awaitValue = false;
        if (frame._properties.capacity() == 0) frame._properties.reserve(7);
        frame._properties.emplace_back(frame._propertyName, std::move(control.Value));
    }
    control.SkipUnreadable();
    char c = control.First();
    if (c == ',') {
        control.MoveCursor(1);
        frame._awaitNext = true;
        control.SkipUnreadable();
        c = control.First();
    }
    if (c == '}') {
        if (frame._awaitNext && !control.AllowUnusedCommas) ThrowInvalid();
        control.Object = frame._properties.empty()
                             ? JsonObject::Empty()
                             : JsonObject::FromListInternal(std::move(frame._properties));
        control.MoveCursor(1);
        return false;
    }
    if (c != '"') {
        ThrowAt(control, "Unexpected when reading json object, symbol: '", control.Cursor, "' at ",
                control.Offset(control.Cursor));
    }
    frame._awaitNext = false;
    // A name ends at the first quote after the opening one; backslashes do not
    // protect it. Without a closing quote nothing is consumed and the colon test fails.
    const char* name = control.Cursor + 1;
    const char* close = FindQuote(name, control.End);
    if (close != control.End) {
        frame._propertyName = std::string_view(name, static_cast<std::size_t>(close - name));
        control.MoveCursorAndSkipUnreadable(static_cast<std::size_t>(close + 1 - control.Cursor));
    }
    if (control.First() != ':') ThrowInvalid();
    frame._awaitValue = true;
    control.MoveCursorAndSkipUnreadable(1);
    control.SetNext(FrameType::Value);
    return true;
}

inline bool StepArray(Frame& frame, Control& control) {
    if (frame._awaitValue) {
        frame._awaitValue = false;
        if (frame._values.capacity() == 0) frame._values.reserve(13);
        frame._values.push_back(std::move(control.Value));
    }
    control.SkipUnreadable();
    char c = control.First();
    if (c == ',') {
        control.MoveCursor(1);
        frame._awaitNext = true;
        control.SkipUnreadable();
        c = control.First();
    }
    if (c == ']') {
        if (frame._awaitNext && !control.AllowUnusedCommas) ThrowInvalid();
        control.MoveCursor(1);
        control.Array = frame._values.empty() ? JsonArray::Empty()
                                              : JsonArray::FromListInternal(std::move(frame._values));
        return false;
    }
    // The Value frame judges c.
    frame._awaitNext = false;
    frame._awaitValue = true;
    control.SkipUnreadable();
    control.SetNext(FrameType::Value);
    return true;
}

struct ArenaHold {
    void operator()(JsonArena* arena) const noexcept { arena->Release(); }
};

// A document takes somewhat more memory than its text; a first block of about that
// size serves most documents whole.
std::size_t FirstArenaBlockBytes(std::size_t textBytes) noexcept {
    return std::clamp(textBytes * 2, std::size_t{4096}, std::size_t{64} << 10);
}

} // namespace

void JsonReader::SetMaxDepth(std::int32_t maxDepth) {
    if (maxDepth < 1 || maxDepth > maxDepthLimit) {
        throw JsonArgumentOutOfRangeException("maxDepth", "maxDepth must lie in 1.." +
                                                              std::to_string(maxDepthLimit) + ", was " +
                                                              std::to_string(maxDepth));
    }
    _maxDepth = maxDepth;
}

std::shared_ptr<JsonObject> JsonReader::Parse(const char* text) const {
    return Parse(text != nullptr ? std::string_view(text) : std::string_view());
}

std::shared_ptr<JsonObject> JsonReader::Parse(std::string_view view) const {
    const char* begin = view.data();
    const char* end = begin + view.size();
    while (begin != end && IsUnreadable(*begin)) ++begin;
    if (begin == end) ThrowEndOfText();

    if (*begin == '{') {
        // The parse holds the arena until its frames are gone; from then on the
        // document's pieces keep it alive, or nothing does after a failure.
        const std::unique_ptr<JsonArena, ArenaHold> arena(
            JsonArena::Create(FirstArenaBlockBytes(view.size())));
        std::vector<Frame> frames;
        frames.reserve(static_cast<std::size_t>(_maxDepth));
        frames.emplace_back(arena.get()).Start(FrameType::Object);
        // Position 0 is the character after the brace; whitespace after it is
        // skipped by the root's first step.
        Control control(frames, arena.get(), AllowUnusedCommas, begin + 1, end);
        while (control.FramePointer >= 0) {
            Frame& frame = frames[static_cast<std::size_t>(control.FramePointer)];
            bool startedChild = false;
            switch (frame._type) {
            case FrameType::Value:
                startedChild = StepValue(frame, control);
                break;
            case FrameType::Object:
                startedChild = StepObject(frame, control);
                break;
            case FrameType::Array:
                startedChild = StepArray(frame, control);
                break;
            }
            control.FramePointer += startedChild ? 1 : -1;
        }
        return std::move(control.Object);
    }
    if (end - begin >= 4 && std::memcmp(begin, "null", 4) == 0) return JsonObject::Empty();
    throw JsonException("expect open brace or null but was \"" + Character(begin, end) + "\" at 0");
}

} // namespace Zelvane::Json
