#include "platform/ui/RichTextMarkup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace Zelvane::Platform::UI {

namespace {

constexpr std::array<std::string_view, 17> kKnownTags{
    "align", "alpha", "b", "br",   "color", "font", "i", "link",     "lowercase",
    "mark",  "nobr",  "s", "size", "sub",   "sup",  "u", "uppercase"};

struct Tag {
    bool closing = false;
    std::string name;  // lower case
    std::string value; // after '=', quotes removed
    std::size_t length = 0;
};

std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return std::string(value.substr(1, value.size() - 2));
    return std::string(value);
}

// The tag starting at `at` (a '<'), if it is a known one.
std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view inside = text.substr(at + 1, end - at - 1);
    Tag tag;
    tag.length = end - at + 1;
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    std::size_t nameLength = 0;
    while (nameLength < inside.size() && std::isalpha(static_cast<unsigned char>(inside[nameLength])))
        ++nameLength;
    for (std::size_t i = 0; i < nameLength; ++i)
        tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(inside[i])));
    if (std::find(kKnownTags.begin(), kKnownTags.end(), tag.name) == kKnownTags.end()) return std::nullopt;
    const std::string_view rest = inside.substr(nameLength);
    if (rest.empty()) return tag;
    if (rest.front() == '=' && !tag.closing) {
        tag.value = Unquote(rest.substr(1));
        return tag;
    }
    if (rest.front() == ' ') return tag; // attributes we do not read
    return std::nullopt;
}

std::size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

std::string RichTextContent::shownText() const {
    std::string text;
    for (const std::string& character : characters) text += character;
    return text;
}

RichTextContent ParseRichText(std::string_view markup) {
    RichTextContent content;
    RichTextLink open;
    bool inLink = false;
    const auto closeLink = [&] {
        if (!inLink) return;
        open.characterCount = static_cast<int>(content.characters.size()) - open.firstCharacter;
        content.links.push_back(std::move(open));
        inLink = false;
    };
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] == '<') {
            if (const std::optional<Tag> tag = ReadTag(markup, i)) {
                i += tag->length;
                if (tag->name == "br") {
                    content.characters.emplace_back("\n");
                } else if (tag->name == "link") {
                    closeLink();
                    if (!tag->closing) {
                        open = RichTextLink{tag->value, {}, static_cast<int>(content.characters.size()), 0};
                        inLink = true;
                    }
                }
                continue;
            }
        }
        const std::size_t length =
            std::min(CodePointLength(static_cast<unsigned char>(markup[i])), markup.size() - i);
        content.characters.emplace_back(markup.substr(i, length));
        if (inLink) open.text += content.characters.back();
        i += length;
    }
    closeLink();
    return content;
}

} // namespace Zelvane::Platform::UI
