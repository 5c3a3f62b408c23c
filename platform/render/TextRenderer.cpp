/*
 * Turns styled text into textured quads, keeping drawn glyphs and finished layouts for reuse.
 * Layout looks up the request's key; on a miss it cuts the text into pieces, shapes them with
 * HarfBuzz, arranges them on lines and asks GlyphOf for each glyph's place in the atlas. GlyphOf
 * renders and packs new glyphs, and a full atlas makes it call ClearAtlas, which empties both
 * caches because their coordinates point into the old picture. The generation count tells Layout
 * that this happened midway. FreeType has to be started before a face is requested, which the
 * constructor does first.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

namespace {

constexpr int kAtlasSize = 2048;
// Line height per pixel of font size: 36-pixel text gets lines of 43.2 pixels.
constexpr float kLineSpacing = 1.2f;
// The order follows FaceIndex, which adds 1 for bold and 2 for italic, so bold italic is entry 3.
constexpr const char* kFontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                      "DejaVuSans-BoldOblique.ttf"};
constexpr int kIconFace = 4; // after the four text faces

// An icon takes precedence over bold and italic; a negative icon index means ordinary text.
int FaceIndex(const UI::RichTextStyle& style) {
    return style.icon >= 0 ? kIconFace : (style.bold ? 1 : 0) + (style.italic ? 2 : 0);
}

std::string FontPath(int face) {
    // The icon face lies one past the end of kFontFiles, so it is told apart before the array is
    // indexed.
    return face == kIconFace ? std::string(ZELVANE_ICON_FONT)
                             : std::string(ZELVANE_FONT_FOLDER) + "/" + kFontFiles[face];
}

// One code point as UTF-8.
std::string Utf8(unsigned long code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0xF000 becomes EF 80 80.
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

// One FreeType face and HarfBuzz font per (font file, pixel size).
struct TextRenderer::Fonts {
    FT_Library library = nullptr;
    struct Sized {
        FT_Face face = nullptr;
        hb_font_t* font = nullptr;
    };
    // Map nodes do not move, so a Sized& from Get stays valid while other sizes are added.
    std::map<std::pair<int, int>, Sized> sized;
    hb_buffer_t* buffer = hb_buffer_create();

    // Each HarfBuzz font holds its own reference to its face, so both are released, and the
    // library goes last because the faces belong to it.
    ~Fonts() {
        for (auto& [key, entry] : sized) {
            hb_font_destroy(entry.font);
            FT_Done_Face(entry.face);
        }
        hb_buffer_destroy(buffer);
        if (library) FT_Done_FreeType(library);
    }

    // Opens the font file the first time a face is wanted at a size. The entry is stored only
    // after loading succeeds, so a throw leaves nothing half made in the map.
    Sized& Get(int face, int pixelSize) {
        const auto key = std::make_pair(face, pixelSize);
        if (auto found = sized.find(key); found != sized.end()) return found->second;
        const std::string path = FontPath(face);
        Sized entry;
        if (FT_New_Face(library, path.c_str(), 0, &entry.face))
            throw RenderException(path + ": cannot load the font (Debian package " +
                                  (face == kIconFace ? "fonts-fork-awesome" : "fonts-dejavu-core") + ")");
        // A width of 0 means the same as the height. The size is set before the HarfBuzz font is
        // made, since that font takes its scale from the face.
        FT_Set_Pixel_Sizes(entry.face, 0, static_cast<FT_UInt>(pixelSize));
        entry.font = hb_ft_font_create_referenced(entry.face);
        return sized.emplace(key, entry).first->second;
    }
};

TextRenderer::TextRenderer() : _fonts(std::make_unique<Fonts>()) {
    // If this or a later step throws, the _fonts member is still destroyed and releases what was
    // opened.
    if (FT_Init_FreeType(&_fonts->library)) throw RenderException("FreeType cannot start");
    _fonts->Get(0, 16); // fails here, not mid-frame, when the fonts are missing
    // The icon font names its glyphs: each name's text is the code point the font maps to it.
    FT_Face icons = _fonts->Get(kIconFace, 16).face;
    FT_UInt glyph = 0;
    char name[128];
    // FreeType sets glyph to 0 when the character map runs out. Codes come in ascending order and
    // emplace keeps an existing entry, so a name reached from several codes keeps the lowest.
    for (FT_ULong code = FT_Get_First_Char(icons, &glyph); glyph != 0;
         code = FT_Get_Next_Char(icons, code, &glyph))
        if (FT_Get_Glyph_Name(icons, glyph, name, sizeof name) == 0 && name[0])
            _icons.emplace(name, Utf8(code));
    ClearAtlas();
}

bool TextRenderer::HasIcon(const std::string& name) const { return _icons.contains(name); }

bool TextRenderer::FirstMissing(const std::string& icon) {
    // The insert succeeds only the first time, and names the font has never enter the set.
    return !HasIcon(icon) && _missingReported.insert(icon).second;
}

// Defined here, where Fonts is a complete type, because unique_ptr needs that to delete it.
TextRenderer::~TextRenderer() = default;

// Starts a blank atlas. References to glyphs and layouts handed out earlier dangle afterwards; the
// open faces in _fonts are kept.
void TextRenderer::ClearAtlas() {
    const std::vector<std::uint8_t> empty(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    _atlas.UploadAlpha(kAtlasSize, kAtlasSize, empty.data());
    // Glyphs are packed in rows: the next one goes at (_shelfX, _shelfY), and _shelfHeight is the
    // tallest in the current row.
    _shelfX = _shelfY = _shelfHeight = 0;
    ++_atlasGeneration;
    _glyphs.clear();
    _layouts.clear();
}

// The reference lasts until the atlas is next cleared, which another call to this method can
// cause.
const TextRenderer::Glyph& TextRenderer::GlyphOf(int face, int pixelSize, unsigned index) {
    const auto key = std::make_tuple(face, pixelSize, index);
    if (auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;
    FT_Face ft = _fonts->Get(face, pixelSize).face;
    Glyph glyph;
    // A glyph that fails to load or has no ink, such as a space, is cached with zero size, takes
    // no atlas room and is skipped by Layout.
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bitmap = ft->glyph->bitmap;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.left = ft->glyph->bitmap_left;
        glyph.top = ft->glyph->bitmap_top;
        if (glyph.width > 0 && glyph.height > 0) {
            // One spare texel separates neighbours. A glyph 30 wide at _shelfX 2020 needs 2051
            // texels, more than 2048, so it opens a new row.
            if (_shelfX + glyph.width + 1 > kAtlasSize) {
                _shelfX = 0;
                _shelfY += _shelfHeight + 1;
                _shelfHeight = 0;
            }
            if (_shelfY + glyph.height > kAtlasSize) {
                // Full: start again; the layouts that pointed into it are dropped too.
                ClearAtlas();
                return GlyphOf(face, pixelSize, index);
            }
            std::vector<std::uint8_t> rows(static_cast<std::size_t>(glyph.width) * glyph.height);
            // FreeType may pad its rows, pitch being the step between them, so each is copied
            // alone to make them contiguous.
            for (int y = 0; y < glyph.height; ++y)
                std::memcpy(rows.data() + static_cast<std::size_t>(y) * glyph.width,
                            bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch,
                            static_cast<std::size_t>(glyph.width));
            _atlas.UpdateAlpha(_shelfX, _shelfY, glyph.width, glyph.height, rows.data());
            // Texels become fractions of the atlas: at _shelfX 1024, u0 is 0.5. v0 belongs to the
            // glyph's top row.
            glyph.u0 = static_cast<float>(_shelfX) / kAtlasSize;
            glyph.v0 = static_cast<float>(_shelfY) / kAtlasSize;
            glyph.u1 = static_cast<float>(_shelfX + glyph.width) / kAtlasSize;
            glyph.v1 = static_cast<float>(_shelfY + glyph.height) / kAtlasSize;
            _shelfX += glyph.width + 1;
            _shelfHeight = std::max(_shelfHeight, glyph.height);
        }
    }
    return _glyphs.emplace(key, glyph).first->second;
}

// The content pointer must not be null. The returned quads belong to _layouts, which a later call
// may empty, so use them before laying out another label.
const std::vector<GlyphQuad>& TextRenderer::Layout(const TextRequest& request) {
    const UI::RichTextContent& content = *request.content;
    std::string& key = _key;
    key.clear();
    for (const std::string& character : content.characters) key += character;
    char settings[160];
    // The quads store their colour, so it is part of the key: a fading label gets a new entry for
    // each distinct alpha.
    std::snprintf(settings, sizeof settings, "|%g|%g|%g|%d|%d|%g,%g,%g,%g", request.pixelSize,
                  request.boxWidth, request.boxHeight, static_cast<int>(request.alignment.horizontal),
                  static_cast<int>(request.alignment.vertical), request.colour.r, request.colour.g,
                  request.colour.b, request.colour.a);
    key += settings;
    for (const std::string& icon : content.icons) (key += '|') += icon;
    // Where the style changes, and to what.
    const UI::RichTextStyle plain;
    const UI::RichTextStyle* previous = &plain;
    for (std::size_t i = 0; i < content.styles.size(); ++i) {
        const UI::RichTextStyle& style = content.styles[i];
        // Only changes are written, so plain text adds nothing and a styled stretch adds an entry
        // where it starts and another where the style changes again.
        if (style == *previous) continue;
        const Color colour = style.color.value_or(Color{-1, -1, -1, -1});
        std::snprintf(settings, sizeof settings, "|%zu:%d%d%g:%g,%g,%g,%g", i, style.bold, style.italic,
                      style.sizeScale, colour.r, colour.g, colour.b, colour.a);
        key += settings;
        previous = &style;
    }
    if (auto found = _layouts.find(key); found != _layouts.end()) return found->second;
    // Bounds a cache that grows with each new text or colour. The glyphs stay in the atlas, so a
    // dropped layout costs only shaping and placing.
    if (_layouts.size() > 4096) _layouts.clear();

    // Pieces: runs of one style that end after a space or at a line break.
    struct Placed {
        unsigned glyph;
        int face, pixelSize;
        float x, y; // pen position, line-relative
        Color colour;
    };
    struct Line {
        std::vector<Placed> glyphs;
        float width = 0;
        float height = 0;
        float ascent = 0;
    };
    std::vector<Line> lines(1);
    float penX = 0;
    const std::size_t count = content.characters.size();
    for (std::size_t start = 0; start < count;) {
        if (content.characters[start] == "\n") {
            // An empty line has no piece to give it a height, so the label's own size does.
            if (lines.back().height == 0) lines.back().height = request.pixelSize * kLineSpacing;
            lines.emplace_back();
            penX = 0;
            ++start;
            continue;
        }
        const UI::RichTextStyle style =
            start < content.styles.size() ? content.styles[start] : UI::RichTextStyle{};
        std::size_t end = start;
        std::string text;
        // The first character always matches its own style, so start advances. "ab cd" gives the
        // pieces "ab " and "cd", the space staying with the word before it.
        while (end < count && content.characters[end] != "\n" &&
               (end < content.styles.size() ? content.styles[end] : UI::RichTextStyle{}) == style) {
            text += content.characters[end];
            ++end;
            if (content.characters[end - 1] == " ") break;
        }
        // An icon is its glyph's code point in the icon font (nothing for a name the font lacks).
        if (style.icon >= 0 && static_cast<std::size_t>(style.icon) < content.icons.size()) {
            const auto icon = _icons.find(content.icons[static_cast<std::size_t>(style.icon)]);
            // The glyph replaces the characters collected for the piece. An unknown name leaves no
            // glyphs, though the piece still counts towards the line's height.
            text = icon == _icons.end() ? std::string() : icon->second;
        }
        const int face = FaceIndex(style);
        // Whole pixel sizes let near-equal sizes share faces and glyphs: 36 at scale 0.8 is 28.8,
        // so 29.
        const int pixelSize = std::max(1, static_cast<int>(std::lround(request.pixelSize * style.sizeScale)));
        Fonts::Sized& sized = _fonts->Get(face, pixelSize);
        hb_buffer_clear_contents(_fonts->buffer);
        hb_buffer_add_utf8(_fonts->buffer, text.c_str(), static_cast<int>(text.size()), 0,
                           static_cast<int>(text.size()));
        // Derives script and direction from the text, so it comes after the text is added and
        // before shaping.
        hb_buffer_guess_segment_properties(_fonts->buffer);
        hb_shape(sized.font, _fonts->buffer, nullptr, 0);
        unsigned glyphCount = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(_fonts->buffer, &glyphCount);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(_fonts->buffer, &glyphCount);
        float width = 0, trailing = 0;
        // Positions are in 1/64 pixel: an advance of 1280 is 20 pixels.
        for (unsigned i = 0; i < glyphCount; ++i) width += static_cast<float>(positions[i].x_advance) / 64;
        if (!text.empty() && text.back() == ' ' && glyphCount > 0)
            trailing = static_cast<float>(positions[glyphCount - 1].x_advance) / 64;
        // A closing space may hang over the edge: in a box of 100, penX 80 with width 30 and
        // trailing 5 reaches 105 and wraps. An empty line takes the piece however wide it is.
        if (penX > 0 && penX + width - trailing > request.boxWidth) {
            lines.emplace_back();
            penX = 0;
        }
        Line& line = lines.back();
        const float ascent = static_cast<float>(sized.face->size->metrics.ascender) / 64;
        line.ascent = std::max(line.ascent, ascent);
        line.height = std::max(line.height, static_cast<float>(pixelSize) * kLineSpacing);
        // A style's own colour still follows the label's fade: alpha 0.8 under a label at 0.5
        // gives 0.4.
        const Color colour = style.color ? Color{style.color->r, style.color->g, style.color->b,
                                                 style.color->a * request.colour.a}
                                         : request.colour;
        for (unsigned i = 0; i < glyphCount; ++i) {
            // After shaping, codepoint holds the glyph's index in the face, as GlyphOf expects.
            // HarfBuzz offsets point up and quads run down, hence the minus.
            line.glyphs.push_back({infos[i].codepoint, face, pixelSize,
                                   penX + static_cast<float>(positions[i].x_offset) / 64,
                                   -static_cast<float>(positions[i].y_offset) / 64, colour});
            penX += static_cast<float>(positions[i].x_advance) / 64;
        }
        // Each piece overwrites this, so only the space ending the line is left out, and centred
        // or right-aligned text lines up by its visible end.
        line.width = penX - trailing;
        start = end;
    }
    if (lines.back().height == 0) lines.back().height = request.pixelSize * kLineSpacing;

    float total = 0;
    for (const Line& line : lines) total += line.height;
    // The share of the spare height placed above the text: with a box of 100 and 60 of text, the
    // top is 0, 20 or 40.
    const float verticalShare = request.alignment.vertical == UI::VerticalAlignment::Top      ? 0
                                : request.alignment.vertical == UI::VerticalAlignment::Middle ? 0.5f
                                                                                              : 1;
    const float horizontalShare = request.alignment.horizontal == UI::HorizontalAlignment::Left     ? 0
                                  : request.alignment.horizontal == UI::HorizontalAlignment::Center ? 0.5f
                                                                                                    : 1;
    std::vector<GlyphQuad> quads;
    // A full atlas is cleared while placing: the glyphs placed before then are
    // gone from it, so place them all again in the fresh one, which holds a label.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generation = _atlasGeneration;
        quads.clear();
        float top = (request.boxHeight - total) * verticalShare;
        for (const Line& line : lines) {
            const float shift = (request.boxWidth - line.width) * horizontalShare;
            // Centres 1.2 ascents in the line and sets the baseline one ascent below their top:
            // height 48 and ascent 36 give 2.4 + 36 = 38.4.
            const float baseline = top + (line.height - line.ascent * kLineSpacing) / 2 + line.ascent;
            for (const Placed& placed : line.glyphs) {
                const Glyph& glyph = GlyphOf(placed.face, placed.pixelSize, placed.glyph);
                if (glyph.width == 0 || glyph.height == 0) continue;
                const float left = shift + placed.x + static_cast<float>(glyph.left);
                const float glyphTop = baseline + placed.y - static_cast<float>(glyph.top);
                quads.push_back({left, glyphTop, left + static_cast<float>(glyph.width),
                                 glyphTop + static_cast<float>(glyph.height), glyph.u0, glyph.v0, glyph.u1,
                                 glyph.v1, placed.colour});
            }
            top += line.height;
        }
        // No clearing happened, so all the quads point into the current atlas.
        if (generation == _atlasGeneration) break;
    }
    // GlyphOf may have cleared the atlas and the layouts; this entry is made after.
    return _layouts[key] = std::move(quads);
}

} // namespace Zelvane::Platform::Render
