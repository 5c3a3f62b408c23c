/*
 * Builds a lookup from glyph name to the UTF-8 text of the character that shows it. The
 * constructor walks the font's character map once and closes FreeType again, so Find and Names
 * work on the finished map alone and need no font handle.
 */
#include "platform/render/IconFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

namespace {

// One code point as UTF-8.
std::string Utf8(unsigned long code) {
    // U+F16D takes the three-byte branch and gives EF 85 AD.
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

} // namespace

const char* IconFont::Path() { return ZELVANE_ICON_FONT; }

IconFont::IconFont() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) throw RenderException("FreeType cannot start");
    FT_Face face = nullptr;
    if (FT_New_Face(library, Path(), 0, &face)) {
        // A constructor that throws runs no destructor, so the library has to be released by hand
        // first.
        FT_Done_FreeType(library);
        throw RenderException(std::string(Path()) +
                              ": cannot load the font (Debian package fonts-fork-awesome)");
    }
    // Each name's text is the code point the font maps to its glyph.
    FT_UInt glyph = 0;
    char name[128];
    // Glyph index 0 marks the end of the map. When several codes share a glyph name, emplace keeps
    // the first one met.
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0;
         code = FT_Get_Next_Char(face, code, &glyph))
        if (FT_Get_Glyph_Name(face, glyph, name, sizeof name) == 0 && name[0])
            _icons.emplace(name, Utf8(code));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// The pointer leads into the map, so it lasts no longer than this IconFont.
const std::string* IconFont::Find(const std::string& name) const {
    const auto found = _icons.find(name);
    return found == _icons.end() ? nullptr : &found->second;
}

// The names come in the hash map's order, not sorted.
std::vector<std::string> IconFont::Names() const {
    std::vector<std::string> names;
    names.reserve(_icons.size());
    for (const auto& [name, code] : _icons) names.push_back(name);
    return names;
}

} // namespace Zelvane::Platform::Render
