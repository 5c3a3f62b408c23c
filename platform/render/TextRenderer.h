#pragma once
// Lays out and rasterises label text: HarfBuzz shapes each run of one style,
// FreeType draws the glyphs (DejaVu Sans, which covers Latin and Cyrillic, in
// regular, bold, italic and bold italic; icons from the Fork Awesome icon font,
// by the names it gives its glyphs), and the glyphs are kept in one atlas
// texture, so a label costs a few quads once its glyphs are cached. Lines wrap
// at spaces to the box's width; a word wider than the box stands on its own line.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GlObjects.h"
#include "platform/ui/RichTextMarkup.h"
#include "platform/ui/TextAlignment.h"

namespace Zelvane::Platform::Render {

struct GlyphQuad {
    // Pixels from the box's top-left corner, y down.
    float left, top, right, bottom;
    // Atlas coordinates.
    float u0, v0, u1, v1;
    Color colour;
};

struct TextRequest {
    const UI::RichTextContent* content = nullptr;
    float pixelSize = 36;              // the label's font size in render pixels
    float boxWidth = 0, boxHeight = 0; // render pixels
    UI::TextAlignment alignment;
    Color colour;
};

class TextRenderer {
public:
    // Throws RenderException when the fonts cannot be loaded.
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The glyphs of the request, cached by its text and settings. The atlas may
    // grow while laying out, so bind it after calling this.
    const std::vector<GlyphQuad>& Layout(const TextRequest& request);
    const GlTexture& atlas() const { return _atlas; }
    // Whether the icon font has an icon of that name; FirstMissing is true once for each
    // name it lacks, so that a caller reports it once.
    bool HasIcon(const std::string& name) const;
    bool FirstMissing(const std::string& icon);

private:
    struct Fonts;
    struct Glyph {
        int width = 0, height = 0, left = 0, top = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    const Glyph& GlyphOf(int face, int pixelSize, unsigned index);
    void ClearAtlas();

    std::unique_ptr<Fonts> _fonts;
    GlTexture _atlas;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    std::uint64_t _atlasGeneration = 0; // how many times the atlas was started afresh
    std::map<std::tuple<int, int, unsigned>, Glyph> _glyphs;
    std::unordered_map<std::string, std::vector<GlyphQuad>> _layouts;
    std::string _key; // of the request being laid out, kept so that finding a layout allocates nothing
    std::unordered_map<std::string, std::string> _icons; // icon name -> its code point as UTF-8
    std::set<std::string> _missingReported;
};

} // namespace Zelvane::Platform::Render
