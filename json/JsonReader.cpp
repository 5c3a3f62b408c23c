#include "json/JsonReader.h"

#include "json/JsonArray.h"
#include "json/JsonErrors.h"
#include "json/Utf8Text.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace Zelvane::Json {

namespace {

constexpr std::int32_t maxDepthLimit = 4096;

enum class FrameType : std::uint8_t { Value = 0, Object = 1, Array = 2 };

// One slot of the frame stack, stored by value. Only the part that _type selects
// is meaningful; a default frame is a Value frame that has not started.
struct Frame {
    Frame() = default;
    explicit Frame(FrameType type) noexcept : _type(type) {}

    FrameType _type = FrameType::Value;
    // Value: 0 not started, 1 a child Object frame was started, 2 a child Array frame.
    std::uint8_t _awaitFlag = 0;
    // Object and Array: a comma was consumed and no member followed it yet.
    bool _awaitNext = false;
    // Object and Array: a child Value frame was started.
    bool _awaitValue = false;
    // Object: members read so far, and the name of the member being read.
    std::vector<JsonProperty> _properties;
    std::string _propertyName;
    // Array: elements read so far.
    std::vector<JsonValue> _values;
};

[[noreturn]] void ThrowEndOfText()
{
    throw JsonIndexOutOfRangeException();
}

[[noreturn]] void ThrowInvalid()
{
    throw JsonException();
}

constexpr bool IsUnreadable(char c) noexcept
{
    return c == ' ' || c == '\n' || c == '\t';
}

constexpr bool IsAsciiDigit(char c) noexcept
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// The parse context of one Parse call. Cursor walks bytes; positions for messages
// are counted in UTF-16 units only when a failure is reported.
struct Control {
    Control(Frame* frames, std::int32_t length, bool allowUnusedCommas, const char* start, const char* end) noexcept
        : _frames(frames), _length(length), AllowUnusedCommas(allowUnusedCommas), Start(start), Cursor(start),
          End(end)
    {
    }

    Frame* _frames;
    std::int32_t _length;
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
    std::size_t Offset() const noexcept { return Offset(Cursor); }

    char First() const
    {
        if (Cursor == End) ThrowEndOfText();
        return *Cursor;
    }

    void MoveCursor(std::size_t count) noexcept { Cursor += count; }

    void SkipUnreadable() noexcept
    {
        while (Cursor != End && IsUnreadable(*Cursor)) ++Cursor;
    }

    // Drops count characters and the whitespace after them, never more than the rest.
    void MoveCursorAndSkipUnreadable(std::size_t count) noexcept
    {
        if (count >= static_cast<std::size_t>(End - Cursor)) {
            Cursor = End;
            return;
        }
        Cursor += count;
        SkipUnreadable();
    }

    void SetNext(FrameType type)
    {
        if (FramePointer + 1 >= _length) throw JsonException("Max depth reached");
        _frames[FramePointer + 1] = Frame(type);
    }
};

std::string Character(const char* at, const char* end)
{
    std::string text;
    Utf8Text::AppendCharacter(text, at, end);
    return text;
}

// The length in bytes of the decimal digit at p, or 0 when there is none. Any
// Unicode decimal digit of the basic plane counts; nonAscii records that one was
// seen, since the conversions take only 0 to 9.
std::size_t DigitLength(const char* p, const char* end, bool& nonAscii)
{
    if (p >= end) ThrowEndOfText();
    if (IsAsciiDigit(*p)) return 1;
    if (static_cast<unsigned char>(*p) < 0x80) return 0;
    const Utf8Text::CodePoint codePoint = Utf8Text::Decode(p, end);
    if (codePoint.value >= 0x10000 || !Utf8Text::IsDecimalDigit(codePoint.value)) return 0;
    nonAscii = true;
    return codePoint.length;
}

const char* SkipDigits(const char* p, const char* end, bool& nonAscii)
{
    for (;;) {
        while (p < end && IsAsciiDigit(*p)) ++p;
        const std::size_t length = DigitLength(p, end, nonAscii);
        if (length == 0) return p;
        p += length;
    }
}

struct NumberScan {
    const char* end;
    bool isFloat;
    bool nonAscii;
};

// Scans the number that starts at s, the character after any sign. Positions in
// its messages are one more than the true position for an unsigned number.
NumberScan CheckNumber(const Control& control, const char* s, bool hasSign)
{
    const char* end = control.End;
    const auto fail = [&](const char* at) {
        throw JsonException("expect number but was " + Character(at, end) + " at " +
                            std::to_string(control.Offset(at) + (hasSign ? 0 : 1)));
    };
    NumberScan scan{s, false, false};
    std::size_t length = DigitLength(s, end, scan.nonAscii);
    if (length == 0) fail(s);
    const char* p = SkipDigits(s + length, end, scan.nonAscii);
    if (*p == '.') {
        length = DigitLength(p + 1, end, scan.nonAscii);
        if (length == 0) fail(p + 1);
        p = SkipDigits(p + 1 + length, end, scan.nonAscii);
        scan.isFloat = true;
    }
    if (*p == 'e' || *p == 'E') {
        const char* k = p + 1;
        if (k >= end) ThrowEndOfText();
        if (*k == '-' || *k == '+') k = p + 2;
        length = DigitLength(k, end, scan.nonAscii);
        if (length == 0) fail(k);
        p = SkipDigits(k + length, end, scan.nonAscii);
        scan.isFloat = true;
    }
    if (p >= end) ThrowEndOfText();
    const char c = *p;
    if (!IsUnreadable(c) && c != ',' && c != '}' && c != ']') {
        throw JsonException("unexpected end symbol " + Character(p, end) + " at " +
                            std::to_string(control.Offset(p) + (hasSign ? 0 : 1)));
    }
    scan.end = p;
    return scan;
}

// Whether a number that the float conversion found out of range is too large
// (rather than too small): its decimal magnitude decides.
bool IsBeyondFloatRange(const char* digits, const char* end)
{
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
    const std::int64_t magnitude = (integerDigits > 0 ? integerDigits : -fractionZeros) +
                                   (negativeExponent ? -exponent : exponent);
    return magnitude > 0;
}

JsonNumber ConvertNumber(const Control& control, const char* begin, const NumberScan& scan)
{
    const auto describe = [&] {
        return "number " + std::string(begin, scan.end) + " is ";
    };
    const auto position = [&] { return " at " + std::to_string(control.Offset(begin)); };
    if (scan.nonAscii) throw JsonFormatException(describe() + "not in a valid format" + position());

    const bool negative = *begin == '-';
    const char* digits = *begin == '-' || *begin == '+' ? begin + 1 : begin;
    if (scan.isFloat) {
        float value = 0.0f;
        const auto result = std::from_chars(negative ? begin : digits, scan.end, value);
        if (result.ec == std::errc::result_out_of_range) {
            if (IsBeyondFloatRange(digits, scan.end)) {
                throw JsonOverflowException(describe() + "outside the 32-bit float range" + position());
            }
            value = negative ? -0.0f : 0.0f;
        }
        return JsonNumber(value);
    }

    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (const char* p = digits; p < scan.end; ++p) {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        if (value > limit) throw JsonOverflowException(describe() + "outside the 32-bit integer range" + position());
    }
    return JsonNumber(static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                                         : static_cast<std::int64_t>(value)));
}

void ReadNumber(Control& control, bool hasSign)
{
    const char* begin = control.Cursor;
    const NumberScan scan = CheckNumber(control, begin + (hasSign ? 1 : 0), hasSign);
    control.Value = JsonValue(ConvertNumber(control, begin, scan));
    control.Cursor = scan.end;
}

void ReadString(Control& control)
{
    const char* quote = control.Cursor;
    const char* end = control.End;
    const char* p = quote + 1;
    const auto find = [end](const char* from, char c) {
        return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
    };
    const char* close = find(p, '"');
    for (;;) {
        const char* limit = close != nullptr ? close : end;
        const char* backslash = static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(limit - p)));
        if (backslash == nullptr) break;
        if (backslash + 1 == end) {
            throw JsonException("backslash without control symbol at " + std::to_string(control.Offset(quote)));
        }
        // The character after a backslash is skipped, whatever it is; a protected
        // quote does not close the string.
        p = backslash + 2;
        if (close != nullptr && close < p) close = find(p, '"');
    }
    if (close == nullptr) throw JsonException("string without close quote at " + std::to_string(control.Offset(quote)));
    control.Value = JsonValue(std::string(quote + 1, close));
    control.Cursor = close + 1;
}

bool StartsWith(const Control& control, const char* word, std::size_t length)
{
    return static_cast<std::size_t>(control.End - control.Cursor) >= length &&
           std::memcmp(control.Cursor, word, length) == 0;
}

bool StepValue(Frame& frame, Control& control)
{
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
    const char c = *control.Cursor;
    switch (c) {
    case '"':
        ReadString(control);
        return false;
    case '+':
    case '-':
        ReadNumber(control, true);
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
        break;
    }
    bool nonAscii = false;
    if (DigitLength(control.Cursor, control.End, nonAscii) != 0) {
        ReadNumber(control, false);
        return false;
    }
    throw JsonException("unexpected open token value \"" + Character(control.Cursor, control.End) + "\" at " +
                        std::to_string(control.Offset()));
}

bool StepObject(Frame& frame, Control& control)
{
    if (frame._awaitValue) {
        frame._awaitValue = false;
        if (frame._properties.capacity() == 0) frame._properties.reserve(7);
        frame._properties.emplace_back(std::move(frame._propertyName), std::move(control.Value));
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
        control.Object = frame._properties.empty() ? JsonObject::Empty()
                                                   : JsonObject::FromListInternal(std::move(frame._properties));
        control.MoveCursor(1);
        return false;
    }
    if (c != '"') {
        throw JsonException("Unexpected when reading json object, symbol: '" +
                            Character(control.Cursor, control.End) + "' at " + std::to_string(control.Offset()));
    }
    frame._awaitNext = false;
    // A name ends at the first quote after the opening one; backslashes do not
    // protect it. Without a closing quote nothing is consumed and the colon test fails.
    const char* name = control.Cursor + 1;
    const auto* close = static_cast<const char*>(std::memchr(name, '"', static_cast<std::size_t>(control.End - name)));
    if (close != nullptr) {
        frame._propertyName.assign(name, close);
        control.MoveCursorAndSkipUnreadable(static_cast<std::size_t>(close + 1 - control.Cursor));
    }
    if (control.First() != ':') ThrowInvalid();
    frame._awaitValue = true;
    control.MoveCursorAndSkipUnreadable(1);
    control.SetNext(FrameType::Value);
    return true;
}

bool StepArray(Frame& frame, Control& control)
{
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
        control.Array = frame._values.empty() ? JsonArray::Empty() : JsonArray::FromListInternal(std::move(frame._values));
        return false;
    }
    // The Value frame judges c.
    frame._awaitNext = false;
    frame._awaitValue = true;
    control.SkipUnreadable();
    control.SetNext(FrameType::Value);
    return true;
}

} // namespace

void JsonReader::SetMaxDepth(std::int32_t maxDepth)
{
    if (maxDepth < 1 || maxDepth > maxDepthLimit) {
        throw JsonArgumentOutOfRangeException("maxDepth", "maxDepth must lie in 1.." + std::to_string(maxDepthLimit) +
                                                              ", was " + std::to_string(maxDepth));
    }
    _maxDepth = maxDepth;
}

std::shared_ptr<JsonObject> JsonReader::Parse(const char* text) const
{
    return Parse(text != nullptr ? std::string_view(text) : std::string_view());
}

std::shared_ptr<JsonObject> JsonReader::Parse(std::string_view view) const
{
    const char* begin = view.data();
    const char* end = begin + view.size();
    while (begin != end && IsUnreadable(*begin)) ++begin;
    if (begin == end) ThrowEndOfText();

    if (*begin == '{') {
        std::vector<Frame> frames(static_cast<std::size_t>(_maxDepth));
        // Position 0 is the character after the brace; whitespace after it is skipped by the root's first step.
        Control control(frames.data(), _maxDepth, AllowUnusedCommas, begin + 1, end);
        frames[0] = Frame(FrameType::Object);
        while (control.FramePointer >= 0) {
            Frame& frame = frames[static_cast<std::size_t>(control.FramePointer)];
            bool startedChild = false;
            switch (frame._type) {
            case FrameType::Value: startedChild = StepValue(frame, control); break;
            case FrameType::Object: startedChild = StepObject(frame, control); break;
            case FrameType::Array: startedChild = StepArray(frame, control); break;
            }
            control.FramePointer += startedChild ? 1 : -1;
        }
        return std::move(control.Object);
    }
    if (end - begin >= 4 && std::memcmp(begin, "null", 4) == 0) return JsonObject::Empty();
    throw JsonException("expect open brace or null but was \"" + Character(begin, end) + "\" at 0");
}

} // namespace Zelvane::Json
