#include "json/JsonReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "json/FloatFromDecimal.h"
#include "json/JsonDocumentBuilder.h"
#include "json/JsonErrors.h"
#include "json/Utf8Text.h"

namespace Zelvane::Json {

namespace {

constexpr std::int32_t maxDepthLimit = 4096;

enum class FrameType : std::uint8_t { Value = 0, Object = 1, Array = 2 };

// One slot of the frame stack, stored by value. Only the part that _type selects
// is meaningful.
struct Frame {
    // Turns the slot into a new frame of that type, whose members begin at mark on
    // the builder's stack.
    void Start(FrameType type, std::size_t mark) noexcept {
        _type = type;
        _awaitFlag = 0;
        _awaitNext = false;
        _awaitValue = false;
        _mark = mark;
    }

    FrameType _type = FrameType::Value;
    // Value: 0 not started, 1 a child Object frame was started, 2 a child Array frame.
    std::uint8_t _awaitFlag = 0;
    // Object and Array: a comma was consumed and no member followed it yet.
    bool _awaitNext = false;
    // Object and Array: a child Value frame was started.
    bool _awaitValue = false;
    // Object and Array: where the members read so far begin on the builder's stack.
    std::size_t _mark = 0;
    // Object: the name of the member being read, a view of the text until the
    // member is added.
    std::string_view _propertyName;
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
    Control(std::vector<Frame>& frames, JsonDocumentBuilder& builder, bool allowUnusedCommas,
            const char* start, const char* end) noexcept
        : _frames(frames), _capacity(static_cast<std::int32_t>(frames.capacity())), Builder(builder),
          AllowUnusedCommas(allowUnusedCommas), Start(start), Cursor(start), End(end) {}

    // Capacity is the maximum depth, reserved once; a slot is constructed when the
    // stack first reaches it, so a shallow document pays only for what it uses.
    std::vector<Frame>& _frames;
    std::int32_t _capacity;
    // Containers and long texts of the document are made here.
    JsonDocumentBuilder& Builder;
    bool AllowUnusedCommas;
    std::int32_t FramePointer = 0;
    // The character after the root's opening brace: position 0.
    const char* Start;
    const char* Cursor;
    const char* End;
    // The result slots, as cells of the document being built.
    JsonCell Value = JsonCell::Of(JsonCellKind::Null);
    JsonCell Object = JsonCell::Of(JsonCellKind::Null);
    JsonCell Array = JsonCell::Of(JsonCellKind::Null);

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

    // Starts a frame in the slot that many above the frame pointer.
    void SetNext(FrameType type, std::int32_t above = 1);
    std::int32_t FrameCapacity() const noexcept { return _capacity; }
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

inline void Control::SetNext(FrameType type, std::int32_t above) {
    const auto next = static_cast<std::size_t>(FramePointer) + static_cast<std::size_t>(above);
    if (next >= static_cast<std::size_t>(_capacity)) ThrowMaxDepth();
    if (next == _frames.size()) _frames.emplace_back();
    _frames[next].Start(type, Builder.Mark());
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

// The float of the well-formed ASCII number [begin, end) by the standard
// conversion, for the rare digits the one-pass conversion cannot decide.
[[gnu::noinline]] float ReadFloatExactly(const Control& control, const char* begin, const char* digits,
                                         const char* end) {
    const bool negative = *begin == '-';
    float value = 0.0f;
    const auto result = std::from_chars(negative ? begin : digits, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (IsBeyondFloatRange(digits, end)) {
            ThrowNumberError(control, begin, end, "outside the 32-bit float range", true);
        }
        value = negative ? -0.0f : 0.0f;
    }
    return value;
}

// Other digits, and every malformed number: the scan reports what is wrong. Numbers
// of ASCII digits that are well formed never get here: ReadNumber reads them.
[[noreturn, gnu::noinline]] void ReadScannedNumber(const Control& control, const char* begin, bool hasSign) {
    const NumberScan scan = CheckNumber(control, begin + (hasSign ? 1 : 0), hasSign);
    ThrowNumberError(control, begin, scan.end, "not in a valid format", false);
}

constexpr std::size_t maxSignificantDigits = 19;

// The high half of every byte of the word (the first character in the lowest
// byte) that is no ASCII digit: after the XOR a digit byte is 0 to 9, and adding 6
// to its low half carries into the high half for 10 to 15 only.
constexpr std::uint64_t NonDigits(std::uint64_t digitsXor) noexcept {
    constexpr std::uint64_t highHalves = 0xF0F0F0F0F0F0F0F0ull;
    constexpr std::uint64_t lowHalves = 0x0F0F0F0F0F0F0F0Full;
    return (digitsXor | ((digitsXor & lowHalves) + 0x0606060606060606ull)) & highHalves;
}

// The value of eight digits of 0 to 9, one a byte, the first in the lowest byte:
// pairs, then fours, then the eight, each step one multiply.
constexpr std::uint32_t EightDigitsValue(std::uint64_t digits) noexcept {
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t pairs = 0x000000FF000000FFull;
    digits =
        ((digits & pairs) * (100 + (1000000ull << 32)) + ((digits >> 16) & pairs) * (1 + (10000ull << 32))) >>
        32;
    return static_cast<std::uint32_t>(digits);
}
static_assert(EightDigitsValue(0x0807060504030201ull) == 12345678);

constexpr std::uint64_t powersOfTen[] = {1,       10,        100,        1'000,      10'000,
                                         100'000, 1'000'000, 10'000'000, 100'000'000};

// Adds the digits from p on to value, up to eight at a time without a branch per
// digit; value wraps after 19 digits, which the callers count.
inline const char* SkipAsciiDigits(const char* p, const char* end, std::uint64_t& value) noexcept {
    constexpr std::uint64_t zeros = ones * '0';
    while (end - p >= 8) {
        const std::uint64_t digits = Load(p) ^ zeros;
        const std::uint64_t nonDigits = NonDigits(digits);
        if (nonDigits == 0) {
            value = value * powersOfTen[8] + EightDigitsValue(digits);
            p += 8;
            continue;
        }
        const int count = __builtin_ctzll(nonDigits) >> 3;
        if (count == 0) return p;
        // The digits move to the top bytes; the zero bytes below them read as
        // leading zeros.
        value = value * powersOfTen[count] + EightDigitsValue(digits << (64 - 8 * count));
        return p + count;
    }
    for (; p < end && IsAsciiDigit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return p;
}

// The first 19 significant digits of a longer number, and how far the point moves
// for the digits left out: integer digits [integer, point), fraction digits
// [fraction, fractionEnd). Truncated when a digit left out is not zero.
struct Significand {
    std::uint64_t value = 0;
    std::int64_t exponentShift = 0;
    bool truncated = false;
};

[[gnu::noinline]] Significand LongSignificand(const char* integer, const char* point, const char* fraction,
                                              const char* fractionEnd) noexcept {
    Significand significand;
    std::size_t taken = 0;
    const auto take = [&](const char* p, bool inFraction) {
        const auto digit = static_cast<std::uint64_t>(*p - '0');
        if (taken == 0 && digit == 0) {
            if (inFraction) --significand.exponentShift;
            return;
        }
        if (taken < maxSignificantDigits) {
            significand.value = significand.value * 10 + digit;
            ++taken;
            if (inFraction) --significand.exponentShift;
            return;
        }
        if (!inFraction) ++significand.exponentShift;
        if (digit != 0) significand.truncated = true;
    };
    for (const char* p = integer; p < point; ++p) take(p, false);
    for (const char* p = fraction; p < fractionEnd; ++p) take(p, true);
    return significand;
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowIntegerOverflow(const Control& control, const char* begin,
                                                                 const char* end) {
    ThrowNumberError(control, begin, end, "outside the 32-bit integer range", true);
}

// An integer of more than ten digits fits only when it has leading zeros.
[[gnu::noinline]] std::uint64_t LongIntegerValue(const Control& control, const char* begin,
                                                 const char* digits, const char* end) {
    while (end - digits > 10 && *digits == '0') ++digits;
    if (end - digits > 10) ThrowIntegerOverflow(control, begin, end);
    std::uint64_t value = 0;
    SkipAsciiDigits(digits, end, value);
    return value;
}

// One pass over the number: its digits are gathered as they are checked and turned
// straight into the integer or the correctly rounded float. Anything that is not a
// well-formed number of ASCII digits goes to ReadScannedNumber, which tells what is
// wrong. Returns where the number ends. The position comes as an argument and goes
// back as the result, not through the context, to keep it out of memory.
const char* ReadNumber(const Control& control, const char* begin, bool hasSign, JsonCell& out) {
    const char* end = control.End;
    const char* digits = begin + (hasSign ? 1 : 0);
    const bool negative = *begin == '-';

    std::uint64_t value = 0;
    const char* point = SkipAsciiDigits(digits, end, value);
    if (point == digits || point == end) ReadScannedNumber(control, begin, hasSign);
    const char* p = point;
    if (EndsNumber(*p)) {
        if (p - digits > 10) value = LongIntegerValue(control, begin, digits, p);
        if (value > (negative ? 2147483648ull : 2147483647ull)) ThrowIntegerOverflow(control, begin, p);
        out = JsonCell::Integer(static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                                                   : static_cast<std::int64_t>(value)));
        return p;
    }

    const char* fraction = p;
    const char* fractionEnd = p;
    if (*p == '.') {
        fraction = p + 1;
        fractionEnd = SkipAsciiDigits(fraction, end, value);
        if (fractionEnd == fraction) ReadScannedNumber(control, begin, hasSign);
        p = fractionEnd;
    }
    std::int64_t exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '-' || *p == '+')) negativeExponent = *p++ == '-';
        if (p == end || !IsAsciiDigit(*p)) ReadScannedNumber(control, begin, hasSign);
        // Beyond a billion the exponent only says zero or overflow.
        for (; p < end && IsAsciiDigit(*p); ++p) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (*p - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (p == end || !EndsNumber(*p)) ReadScannedNumber(control, begin, hasSign);

    Significand significand{value, -(fractionEnd - fraction), false};
    if (static_cast<std::size_t>((point - digits) + (fractionEnd - fraction)) > maxSignificantDigits)
        significand = LongSignificand(digits, point, fraction, fractionEnd);
    float result = FloatFromDecimal(significand.value, exponent + significand.exponentShift, negative,
                                    significand.truncated);
    if (std::isnan(result)) result = ReadFloatExactly(control, begin, digits, p);
    if (std::isinf(result)) ThrowNumberError(control, begin, p, "outside the 32-bit float range", true);
    out = JsonCell::Float(result);
    return p;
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

// Returns where the string ends.
inline const char* ReadString(Control& control, const char* quote, JsonCell& out) {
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
    out = control.Builder.Text(std::string_view(quote + 1, static_cast<std::size_t>(p - quote - 1)), end);
    return p + 1;
}

// Frame steps: true when the step started a child frame, which runs next; false
// when the frame finished and left its result in the context.

inline bool StartsWith(const Control& control, const char* word, std::size_t length) {
    return static_cast<std::size_t>(control.End - control.Cursor) >= length &&
           std::memcmp(control.Cursor, word, length) == 0;
}

[[gnu::noinline]] bool StepValueOther(Control& control) {
    if (DigitLength(control.Cursor, control.End) != 0) {
        ReadScannedNumber(control, control.Cursor, false);
    }
    ThrowAt(control, "unexpected open token value \"", control.Cursor, "\" at ",
            control.Offset(control.Cursor));
}

constexpr bool StartsScalar(char c) noexcept {
    return c == '"' || c == '+' || c == '-' || IsAsciiDigit(c) || c == 'f' || c == 't' || c == 'n';
}

// Reads the scalar value at the cursor, whose first character StartsScalar, into
// out.
inline void ReadScalar(Control& control, JsonCell& out) {
    // Keywords need five characters left, "true" and "null" included; inside a
    // complete document a closing bracket always follows.
    const bool fiveLeft = control.End - control.Cursor >= 5;
    switch (*control.Cursor) {
    case '"':
        control.Cursor = ReadString(control, control.Cursor, out);
        return;
    case '+':
    case '-':
        control.Cursor = ReadNumber(control, control.Cursor, true, out);
        return;
    case 'f':
        if (!fiveLeft || !StartsWith(control, "false", 5)) ThrowInvalid();
        out = JsonCell::Boolean(false);
        control.MoveCursor(5);
        return;
    case 't':
        if (!fiveLeft || !StartsWith(control, "true", 4)) ThrowInvalid();
        out = JsonCell::Boolean(true);
        control.MoveCursor(4);
        return;
    case 'n':
        if (!fiveLeft || !StartsWith(control, "null", 4)) ThrowInvalid();
        out = JsonCell::Of(JsonCellKind::Null);
        control.MoveCursor(4);
        return;
    default:
        control.Cursor = ReadNumber(control, control.Cursor, false, out);
        return;
    }
}

inline bool StepValue(Frame& frame, Control& control) {
    if (control.Cursor == control.End) ThrowEndOfText();
    if (frame._awaitFlag == 1) {
        control.Value = control.Object;
        return false;
    }
    if (frame._awaitFlag == 2) {
        control.Value = control.Array;
        return false;
    }
    if (StartsScalar(*control.Cursor)) {
        ReadScalar(control, control.Value);
        return false;
    }
    switch (*control.Cursor) {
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

// How a container's step moves the frame pointer: it finished, or it started the
// Value frame of its next member, or that Value frame and the container it holds.
constexpr std::int32_t finished = -1;
constexpr std::int32_t startedValue = 1;
constexpr std::int32_t startedContainer = 2;

// Starts or reads a container's next member value. A scalar is read right here:
// its Value frame would start and finish before anything else happens, so only
// its slot is checked, as starting the frame would. A nested container gets its
// Value frame and its own frame at once, as the Value frame's first step would
// start it. Anything else starts the Value frame, which judges it. slot gives the
// place a scalar is read into.
template <class Slot> inline std::int32_t ReadMemberValue(Control& control, Slot slot) {
    if (control.FramePointer + 1 >= control.FrameCapacity()) ThrowMaxDepth();
    if (control.Cursor == control.End) ThrowEndOfText();
    const char c = *control.Cursor;
    if (StartsScalar(c)) {
        ReadScalar(control, slot(control));
        return 0;
    }
    control.SetNext(FrameType::Value);
    if (c != '{' && c != '[') return startedValue;
    const bool object = c == '{';
    control._frames[static_cast<std::size_t>(control.FramePointer) + 1]._awaitFlag = object ? 1 : 2;
    control.MoveCursorAndSkipUnreadable(1);
    control.SetNext(object ? FrameType::Object : FrameType::Array, 2);
    return startedContainer;
}

// Skips the whitespace and the one comma that may stand before a container's next
// member: true when the closing bracket comes next instead. A comma right before
// it needs AllowUnusedCommas.
inline bool ReachesClose(Frame& frame, Control& control, char close) {
    control.SkipUnreadable();
    char c = control.First();
    if (c == ',') {
        control.MoveCursor(1);
        frame._awaitNext = true;
        control.SkipUnreadable();
        c = control.First();
    }
    if (c != close) return false;
    if (frame._awaitNext && !control.AllowUnusedCommas) ThrowInvalid();
    return true;
}

inline std::int32_t StepObject(Frame& frame, Control& control) {
    if (frame._awaitValue) {
        frame._awaitValue = false;
        control.Builder.PushProperty(frame._propertyName, control.End, control.Value);
    }
    for (;;) {
        if (ReachesClose(frame, control, '}')) {
            control.Object = control.Builder.CloseObject(frame._mark);
            control.MoveCursor(1);
            return finished;
        }
        if (*control.Cursor != '"') {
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
        control.MoveCursorAndSkipUnreadable(1);
        // A scalar goes straight into its place on the stack, after its name.
        if (const std::int32_t move = ReadMemberValue(control, [](Control& context) -> JsonCell& {
                const Frame& object = context._frames[static_cast<std::size_t>(context.FramePointer)];
                context.Builder.PushName(object._propertyName, context.End);
                return context.Builder.PushSlot();
            })) {
            frame._awaitValue = true;
            return move;
        }
    }
}

inline std::int32_t StepArray(Frame& frame, Control& control) {
    if (frame._awaitValue) {
        frame._awaitValue = false;
        control.Builder.PushElement(control.Value);
    }
    for (;;) {
        if (ReachesClose(frame, control, ']')) {
            control.MoveCursor(1);
            control.Array = control.Builder.CloseArray(frame._mark);
            return finished;
        }
        // The value judges the character.
        frame._awaitNext = false;
        if (const std::int32_t move = ReadMemberValue(
                control, [](Control& context) -> JsonCell& { return context.Builder.PushSlot(); })) {
            frame._awaitValue = true;
            return move;
        }
    }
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
        JsonDocumentBuilder builder(view.size());
        std::vector<Frame> frames;
        frames.reserve(static_cast<std::size_t>(_maxDepth));
        frames.emplace_back().Start(FrameType::Object, builder.Mark());
        // Position 0 is the character after the brace; whitespace after it is
        // skipped by the root's first step.
        Control control(frames, builder, AllowUnusedCommas, begin + 1, end);
        while (control.FramePointer >= 0) {
            Frame& frame = frames[static_cast<std::size_t>(control.FramePointer)];
            if (frame._type == FrameType::Value) {
                control.FramePointer += StepValue(frame, control) ? 1 : -1;
                continue;
            }
            const std::int32_t move =
                frame._type == FrameType::Object ? StepObject(frame, control) : StepArray(frame, control);
            control.FramePointer += move;
            // A finished container's Value frame, which only takes the result, is
            // finished right away instead of in a round of its own.
            if (move < 0 && control.FramePointer >= 0) {
                StepValue(frames[static_cast<std::size_t>(control.FramePointer)], control);
                --control.FramePointer;
            }
        }
        return builder.Finish(control.Object);
    }
    if (end - begin >= 4 && std::memcmp(begin, "null", 4) == 0) return JsonObject::Empty();
    throw JsonException("expect open brace or null but was \"" + Character(begin, end) + "\" at 0");
}

} // namespace Zelvane::Json
