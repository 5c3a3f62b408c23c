#pragma once
// Reads the markup of a rich-text label: tags such as <b>, <color=#fff> or
// <link="id">shown text</link> are not shown; <br> breaks the line. A '<' that
// does not open a known tag is shown as written.

#include <string>
#include <string_view>
#include <vector>

namespace Zelvane::Platform::UI {

struct RichTextLink {
    std::string id;   // the identifier written in the link tag, quotes removed
    std::string text; // the shown text between the link tags
    int firstCharacter = 0;
    int characterCount = 0;
};

struct RichTextContent {
    // Shown characters in order, one UTF-8 code point each; "\n" ends a line.
    std::vector<std::string> characters;
    std::vector<RichTextLink> links;
    std::string shownText() const;
};

RichTextContent ParseRichText(std::string_view markup);

} // namespace Zelvane::Platform::UI
