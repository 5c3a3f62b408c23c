/*
 * Builds marked-up text piece by piece in one string buffer. The setters only store state, and a
 * colour is turned into its tag text once, when it is set. Append reads that state on each call
 * and wraps just the text it is given.
 */
#include "package/Text/RichTextBuilder.h"

#include <cmath>
#include <cstdint>

#include "package/Internal/HexSupport.h"

namespace Zelvane::Text {

namespace {

// Clamped to 0..1, scaled to 0..255, nearest with ties to even.
std::uint8_t ChannelByte(float channel) {
    // Converting a NaN to an integer is undefined, so such a channel counts as 0.
    if (std::isnan(channel)) return 0;
    const float scaled = Platform::Clamp01(channel) * 255.0f;
    // A channel of 0.5 scales to 127.5 and becomes 128 in the default rounding mode.
    return static_cast<std::uint8_t>(std::nearbyint(scaled));
}

void AppendByte(std::string& text, std::uint8_t value) {
    text += Package::Internal::HexSupport::HighByteToChar(value);
    text += Package::Internal::HexSupport::LowByteToChar(value);
}

} // namespace

RichTextBuilder::RichTextBuilder(std::size_t capacity) { _stringBuilder.reserve(capacity); }

void RichTextBuilder::setColor(std::optional<Platform::Color> color) {
    _color = color;
    // The old hex text may stay, because Append tests _color before it reads it.
    if (!color) return;
    _colorHex.clear();
    _colorHex += '#';
    AppendByte(_colorHex, ChannelByte(color->r));
    AppendByte(_colorHex, ChannelByte(color->g));
    AppendByte(_colorHex, ChannelByte(color->b));
    AppendByte(_colorHex, ChannelByte(color->a));
}

void RichTextBuilder::Append(const std::string& s) {
    // Bold-and-italic has no tag of its own in the console's markup.
    if (_fontStyle == FontStyle::Bold) _stringBuilder += BeginBoldTag;
    if (_fontStyle == FontStyle::Italic) _stringBuilder += BeginItalicTag;
    if (_color) {
        _stringBuilder += BeginColorTagBeforeHex;
        _stringBuilder += _colorHex;
        _stringBuilder += BeginColorTagAfterHex;
    }
    if (_size >= 0) {
        _stringBuilder += BeginSizeTagBeforeValue;
        _stringBuilder += _sizeString;
        _stringBuilder += BeginSizeTagAfterValue;
    }
    _stringBuilder += s;
    // Closing tags run in the reverse order of the opening ones, so the pairs nest: size, colour,
    // then italic or bold.
    if (_size >= 0) _stringBuilder += EndSizeTag;
    if (_color) _stringBuilder += EndColorTag;
    if (_fontStyle == FontStyle::Italic) _stringBuilder += EndItalicTag;
    if (_fontStyle == FontStyle::Bold) _stringBuilder += EndBoldTag;
}

} // namespace Zelvane::Text
