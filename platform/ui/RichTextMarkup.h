#pragma once
// Reads the markup of a rich-text label: tags such as <b>, <color=#fff> or
// <link="id">shown text</link> are not shown; <br> breaks the line. A '<' that
// does not open a known tag is shown as written. Each shown character carries
// the style its tags give it: bold, italic, colour, size, link.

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

struct RichTextStyle {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color; // the label's colour when absent
    float sizeScale = 1;        // of the label's font size
    int link = -1;              // index into links, or -1
    friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

struct RichTextContent {
    // Shown characters in order, one UTF-8 code point each; "\n" ends a line.
    std::vector<std::string> characters;
    std::vector<RichTextStyle> styles; // one per character
    std::vector<RichTextLink> links;
    std::string shownText() const;
};

RichTextContent ParseRichText(std::string_view markup);

} // namespace Zelvane::Platform::UI
