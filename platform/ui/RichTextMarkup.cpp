/*
 * Turns markup into shown characters, a style for each, and the lists of links and icons that
 * those styles index. ParseRichText walks the text once: at a '<' ReadTag tries to read a known
 * tag, and what it refuses is taken as text, one code point at a time. StyleStack holds the
 * openings still in force and supplies the style stored with each character. A link's index is
 * fixed when it opens, from the number of links already finished, but it joins the list only when
 * it closes.
 */
#include "platform/ui/RichTextMarkup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace Zelvane::Platform::UI {

namespace {

// A name listed here is removed from the shown text even when nothing acts on it, as with "align"
// or "mark".
constexpr std::array<std::string_view, 18> kKnownTags{
    "align",     "alpha", "b",    "br", "color", "font", "i",   "icon", "link",
    "lowercase", "mark",  "nobr", "s",  "size",  "sub",  "sup", "u",    "uppercase"};

struct Tag {
    bool closing = false;
    std::string name;  // lower case
    std::string value; // after '=', quotes removed
    // Counts both angle brackets, so the parser can step over the whole tag.
    std::size_t length = 0;
};

std::string Unquote(std::string_view value) {
    // Quotes go only as a matching pair. The size test keeps a lone quote mark, which is its own
    // front and back, as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return std::string(value.substr(1, value.size() - 2));
    return std::string(value);
}

// The tag starting at `at` (a '<'), if it is a known one.
std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    // The first '>' ends the tag, even inside a quoted value; with none left, the '<' is plain
    // text.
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
    // A closing tag takes no value, so one with '=' falls through and is refused, as is a name
    // that runs on, such as "b2".
    if (rest.front() == '=' && !tag.closing) {
        tag.value = Unquote(rest.substr(1));
        return tag;
    }
    if (rest.front() == ' ') return tag; // attributes we do not read
    return std::nullopt;
}

// Judges by the first byte alone: 0xE2 gives 3. A stray continuation byte, 0x80 to 0xBF, counts as
// a character of its own.
std::size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// #rgb, #rrggbb, #rrggbbaa or a colour name.
std::optional<Color> ParseColour(std::string_view text) {
    static constexpr std::pair<std::string_view, Color> kNamed[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    // Names match in lower case only, since ReadTag lowers the tag's name but not its value.
    for (const auto& [name, colour] : kNamed)
        if (text == name) return colour;
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    std::vector<int> digits;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits.push_back(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    const auto pair = [&](std::size_t i) { return static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255; };
    // Times 17 doubles the digit: 8 becomes 136, which is 0x88, so the short form equals the long
    // one with each digit repeated.
    const auto single = [&](std::size_t i) { return static_cast<float>(digits[i] * 17) / 255; };
    if (digits.size() == 3) return Color{single(0), single(1), single(2), 1};
    if (digits.size() == 6) return Color{pair(0), pair(2), pair(4), 1};
    if (digits.size() == 8) return Color{pair(0), pair(2), pair(4), pair(6)};
    return std::nullopt;
}

// "150%", "1.5em" or an absolute size in pixels ("48", "48px") against the label's base size of 36.
std::optional<float> ParseSizeScale(std::string_view text) {
    // std::stof throws when there is no number or it is out of range; both end as an empty result,
    // like an unknown unit.
    try {
        const std::string value(text);
        std::size_t used = 0;
        const float number = std::stof(value, &used);
        // What follows the number is the unit: "150%" gives 1.5 and "48px" gives 48 / 36, about
        // 1.33.
        const std::string_view unit = text.substr(used);
        if (unit == "%") return number / 100;
        if (unit == "em") return number;
        if (unit.empty() || unit == "px") return number / 36;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The style of the text after each tag. Tags need not nest: a closing tag undoes
// its own latest opening, and the style is made again from the openings left.
class StyleStack {
public:
    const RichTextStyle& current() const { return _current; }
    void Apply(const Tag& tag, int link) {
        if (tag.name != "b" && tag.name != "i" && tag.name != "color" && tag.name != "size" &&
            tag.name != "link")
            return;
        if (!tag.closing) {
            _open.push_back({tag, link});
        } else {
            // Searches from the newest opening. Closing bold after bold then italic leaves the
            // italic in force, and a closing tag with no opening changes nothing.
            for (auto it = _open.rbegin(); it != _open.rend(); ++it)
                if (it->tag.name == tag.name) {
                    // A reverse iterator's base is one element further on, so the next one's base
                    // is the element found. Erasing invalidates the iterators, hence the break.
                    _open.erase(std::next(it).base());
                    break;
                }
        }
        // Built from the defaults in opening order, so a later colour wins and closing it brings
        // back the earlier one.
        _current = {};
        for (const Opening& opening : _open) Add(opening, _current);
    }

private:
    struct Opening {
        Tag tag;
        int link;
    };
    static void Add(const Opening& opening, RichTextStyle& style) {
        const Tag& tag = opening.tag;
        if (tag.name == "b") {
            style.bold = true;
        } else if (tag.name == "i") {
            style.italic = true;
        } else if (tag.name == "color") {
            // An unreadable colour keeps the one around it, yet its opening stays listed, so its
            // own closing tag removes it and not an outer one.
            if (const auto colour = ParseColour(tag.value)) style.color = colour;
        } else if (tag.name == "size") {
            // Sizes replace each other and do not multiply: 50% inside 200% gives 0.5.
            style.sizeScale = ParseSizeScale(tag.value).value_or(style.sizeScale);
        } else if (tag.name == "link") {
            style.link = opening.link;
        }
    }

    std::vector<Opening> _open;
    RichTextStyle _current;
};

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
    StyleStack styles;
    // Ends the running link, its count being the characters added since it opened. Without a
    // running link it does nothing, so a stray closing tag adds no link.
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
                    content.styles.push_back(styles.current());
                } else if (tag->name == "icon") {
                    // An icon tag that closes or has no name is dropped from the text and shows
                    // nothing.
                    if (!tag->closing && !tag->value.empty()) {
                        content.characters.emplace_back(kIconCharacter);
                        // A copy takes the icon index, so the characters after it do not inherit
                        // it. The index is read before the name is added, which makes it the
                        // name's position.
                        RichTextStyle style = styles.current();
                        style.icon = static_cast<int>(content.icons.size());
                        content.styles.push_back(style);
                        content.icons.push_back(tag->value);
                        if (inLink) open.text += kIconCharacter;
                    }
                } else if (tag->name == "link") {
                    // Links do not nest: a new link tag first ends the range of the running one.
                    closeLink();
                    if (!tag->closing) {
                        open = RichTextLink{tag->value, {}, static_cast<int>(content.characters.size()), 0};
                        inLink = true;
                    }
                }
                // An opening link tag has just made the link that will take the next index.
                styles.Apply(*tag, static_cast<int>(content.links.size()));
                continue;
            }
        }
        // Capped at the bytes left, for a code point cut short by the end of the markup.
        const std::size_t length =
            std::min(CodePointLength(static_cast<unsigned char>(markup[i])), markup.size() - i);
        content.characters.emplace_back(markup.substr(i, length));
        content.styles.push_back(styles.current());
        if (inLink) open.text += content.characters.back();
        i += length;
    }
    // A link never closed runs to the end of the text.
    closeLink();
    return content;
}

} // namespace Zelvane::Platform::UI
