#pragma once
// Reads the markup of a rich-text label: tags such as <b>, <color=#fff> or
// <link="id">shown text</link> are not shown; <br> breaks the line. A '<' that
// does not open a known tag is shown as written. Each shown character carries
// the style its tags give it: bold, italic, colour, size, link. <icon=NAME> (or
// <icon="NAME">) shows one icon of the icon font, named as the font names its
// glyphs ("instagram", "volume-up"): one character, kIconCharacter, in the style
// around it, drawn at the text's size and colour.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Zelvane::Platform::UI {

struct RichTextLink {
    std::string id;   // the identifier written in the link tag, quotes removed
    std::string text; // the shown text between the link tags
    int firstCharacter = 0;
    int characterCount = 0;
};

// What an icon shows as in the text: the object replacement character.
inline constexpr std::string_view kIconCharacter = "\xEF\xBF\xBC";

struct RichTextStyle {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color; // the label's colour when absent
    float sizeScale = 1;        // of the label's font size
    int link = -1;              // index into links, or -1
    int icon = -1;              // index into icons, or -1
    friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

struct RichTextContent {
    // Shown characters in order, one UTF-8 code point each; "\n" ends a line.
    std::vector<std::string> characters;
    std::vector<RichTextStyle> styles; // one per character
    std::vector<RichTextLink> links;
    std::vector<std::string> icons; // the name of each icon shown, in order
    std::string shownText() const;
};

RichTextContent ParseRichText(std::string_view markup);

} // namespace Zelvane::Platform::UI
