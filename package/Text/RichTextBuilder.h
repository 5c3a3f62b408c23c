#pragma once
// Appends text wrapped in the engine console's tags (bold, italic, colour, size)
// for the current style. Style, colour and size are sticky: they apply to every
// styled append until changed, and clearing the text keeps them.

#include <cstddef>
#include <optional>
#include <string>

#include "package/Text/FontStyle.h"
#include "platform/core/Math.h"

namespace Zelvane::Text {

class RichTextBuilder final {
public:
    RichTextBuilder() : RichTextBuilder(20) {}
    explicit RichTextBuilder(std::size_t capacity);

    void setFontStyle(FontStyle fontStyle) { _fontStyle = fontStyle; }
    // Without a colour, appends carry no colour tag; the last colour text is kept.
    void setColor(std::optional<Platform::Color> color);

    // `s` inside the tags of the current style, colour and size.
    void Append(const std::string& s);
    void AppendWithoutRich(const std::string& s) { _stringBuilder += s; }

    const std::string& ToString() const { return _stringBuilder; }
    void Clear() { _stringBuilder.clear(); }

private:
    static constexpr const char* BeginBoldTag = "<b>";
    static constexpr const char* EndBoldTag = "</b>";
    static constexpr const char* BeginItalicTag = "<i>";
    static constexpr const char* EndItalicTag = "</i>";
    static constexpr const char* BeginColorTagBeforeHex = "<color=";
    static constexpr const char* BeginColorTagAfterHex = ">";
    static constexpr const char* EndColorTag = "</color>";
    static constexpr const char* BeginSizeTagBeforeValue = "<size=";
    static constexpr const char* BeginSizeTagAfterValue = ">";
    static constexpr const char* EndSizeTag = "</size>";

    std::string _stringBuilder;
    std::optional<Platform::Color> _color;
    // Nothing sets a size yet; one would set _size and _sizeString together.
    int _size = -1;
    FontStyle _fontStyle = FontStyle::Normal;
    std::string _colorHex;
    std::string _sizeString;
};

} // namespace Zelvane::Text
