// The UI on top: every active canvas (a top-level object with a RectTransform),
// depth-first in scene order as the pointer dispatcher sees it, each graphic
// faded by the group faders above it and clipped by the masks above it. A
// switch that is off, and a button that cannot be pressed, show their image dimmed.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/RoundedImage.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

namespace Zelvane::Platform::Render {

namespace {

// Carried through the helpers of one pass. It refers to the resources without owning them.
struct UiFrame {
    RenderResources& resources;
    float screenWidth, screenHeight; // layout pixels
    // A 1280-wide layout rendered 1920 wide has scaleX 1.5.
    float scaleX, scaleY;            // render pixels per layout pixel
};

// Maps layout pixels to clip space, -1 to 1: on a 1280-wide screen, x 960 gives 960 / 1280 * 2 - 1
// = 0.5. Both run upwards in y, so nothing is flipped.
Vertex At(const UiFrame& frame, Vector2 screen, float u, float v, Color colour) {
    return {screen.x / frame.screenWidth * 2 - 1,
            screen.y / frame.screenHeight * 2 - 1,
            0,
            u,
            v,
            colour.r,
            colour.g,
            colour.b,
            colour.a};
}

// Each corner is transformed on its own, so turned rectangles come out right. (u0, v0) goes to the
// lower left corner and (u1, v1) to the upper right.
void AddRect(const UiFrame& frame, const UI::RectTransform& rect, const UI::Rect& local, float u0, float v0,
             float u1, float v1, Color colour, std::vector<Vertex>& out) {
    const Vertex corners[4] = {
        At(frame, rect.LocalToScreenPoint({local.xMin(), local.yMin()}), u0, v0, colour),
        At(frame, rect.LocalToScreenPoint({local.xMax(), local.yMin()}), u1, v0, colour),
        At(frame, rect.LocalToScreenPoint({local.xMax(), local.yMax()}), u1, v1, colour),
        At(frame, rect.LocalToScreenPoint({local.xMin(), local.yMax()}), u0, v1, colour)};
    // Two triangles share the diagonal from corner 0 to corner 2. They are appended without
    // clearing, so a whole label can gather in one list.
    for (const int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// Multiplies the other fades: an image at 0.5 that is also dimmed ends at 0.175.
constexpr float kDimmed = 0.35f;

// Replaces the alpha instead of multiplying it, because Visit has already worked the graphic's own
// alpha into the value passed down.
Color Faded(Color colour, float alpha) { return {colour.r, colour.g, colour.b, alpha}; }

// Looks only at the image's own object, not its parents. An off toggle returns first, so an object
// that also has a disabled button is dimmed once, not twice.
float StateAlpha(const SceneObject& object) {
    if (const auto* toggle = object.GetComponent<UI::Toggle>(); toggle && !toggle->isOn()) return kDimmed;
    if (const auto* button = object.GetComponent<UI::Button>(); button && !button->interactable)
        return kDimmed;
    return 1;
}

// Declared ahead of its body because DrawImage paints icons through it. The size is in layout
// pixels, and the colour already includes the fades.
void DrawText(UiFrame& frame, const UI::RectTransform& rect, const UI::Rect& local,
              const UI::RichTextContent& content, float fontSize, UI::TextAlignment alignment, Color colour,
              const UI::RichTextLabel* links = nullptr);

// The largest part of `area` with the picture's proportions, centred in it.
UI::Rect Fitted(const UI::Rect& area, float pictureWidth, float pictureHeight) {
    // Without a positive size there are no proportions to keep, and the division below could be by
    // zero.
    if (pictureWidth <= 0 || pictureHeight <= 0 || area.width <= 0 || area.height <= 0) return area;
    // The smaller ratio makes both sides fit: a 200 by 100 picture in a 100 by 100 area scales by
    // 0.5 to 100 by 50, with 25 left above and below.
    const float scale = std::min(area.width / pictureWidth, area.height / pictureHeight);
    const float width = pictureWidth * scale, height = pictureHeight * scale;
    return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

// How an image is painted: its corners and border in render pixels, its colour with the fades above it,
// and whether it covers what lies under it outright.
struct ImageLook {
    float radius = 0, border = 0;
    float roundTop = 1, roundBottom = 1; // whether the top and the bottom corners are round
    Color colour;
    bool opaque = false;
};

// Used both for painting and for finding covered rows, so the two judge opacity by the same test.
// The rectangle is in layout pixels, while the radius and border come out in render pixels.
ImageLook LookOf(const UiFrame& frame, const UI::Rect& local, const UI::Image& image, bool textured,
                 float alpha) {
    ImageLook look;
    if (const auto* rounded = dynamic_cast<const UI::RoundedImage*>(&image)) {
        // Half the shorter side is the most that corners can take without overlapping: 20 for a 40
        // by 100 rectangle.
        const float largest = std::min(local.width, local.height) / 2;
        look.radius = std::clamp(rounded->cornerRadius, 0.0f, largest) * frame.scaleX;
        look.border = std::max(rounded->borderWidth, 0.0f) * frame.scaleX;
        look.roundTop = rounded->roundedCorners == UI::RoundedCorners::Bottom ? 0 : 1;
        look.roundBottom = rounded->roundedCorners == UI::RoundedCorners::Top ? 0 : 1;
    }
    look.colour = Faded(image.color(), alpha);
    // A plain opaque rectangle covers what is under it: blending would read it only to give it back.
    look.opaque =
        !textured && look.colour.a >= 1 && look.radius <= 0 && look.border <= 0 && image.fillAmount() >= 1;
    return look;
}

void DrawImage(UiFrame& frame, const UI::RectTransform& rect, const UI::Image& image, float alpha) {
    RenderResources& resources = frame.resources;
    UI::Rect local = rect.rect();
    // An icon of the icon font: its glyph, as large as the rectangle holds, in the image's colour.
    if (image.sprite && !image.sprite->icon.empty()) {
        const UI::RichTextContent& icon = IconContent(image.sprite->icon, resources.lists().plainText);
        const float size = std::min(local.width, local.height);
        DrawText(frame, rect, local, icon, size,
                 {UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle},
                 Faded(image.color(), alpha));
        return;
    }
    // Without a sprite, or when no texture comes back, the image is painted as a plain coloured
    // rectangle.
    const GlTexture* texture =
        image.sprite ? resources.FileTexture(image.sprite->path, &image.gameObject()) : nullptr;
    // Done before LookOf and the size uniform, so the corner limit and the shader work from the
    // fitted rectangle, not the full one.
    if (texture && image.preserveAspect)
        local = Fitted(local, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    const ImageLook look = LookOf(frame, local, image, texture != nullptr, alpha);
    // The program depends on the paint, on whether there are corners or a border, and on the fill
    // method, with -1 when the image is completely filled.
    const ShaderProgram& program =
        resources.UiProgram(texture ? UiPaint::Texture : UiPaint::Colour, look.radius > 0 || look.border > 0,
                            image.fillAmount() < 1 ? static_cast<int>(image.fillMethod) : -1);
    program.Use();
    glUniform2f(program.Uniform("size"), local.width * frame.scaleX, local.height * frame.scaleY);
    glUniform1f(program.Uniform("radius"), look.radius);
    glUniform2f(program.Uniform("rounded"), look.roundTop, look.roundBottom);
    glUniform1f(program.Uniform("border"), look.border);
    glUniform1f(program.Uniform("fillAmount"), image.fillAmount());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id() : resources.White().id());
    glUniform1i(program.Uniform("image"), 0);
    // This list is shared with DrawText, so it is cleared before use and must be drawn before
    // anything else fills it.
    std::vector<Vertex>& vertices = resources.lists().vertices;
    vertices.clear();
    AddRect(frame, rect, local, 0, 0, 1, 1, look.colour, vertices);
    if (look.opaque) glDisable(GL_BLEND);
    resources.DrawTriangles(vertices);
    // DrawUi does not switch blending on for each graphic, so it is restored here for those that
    // follow.
    if (look.opaque) glEnable(GL_BLEND);
}

void DrawText(UiFrame& frame, const UI::RectTransform& rect, const UI::Rect& local,
              const UI::RichTextContent& content, float fontSize, UI::TextAlignment alignment, Color colour,
              const UI::RichTextLabel* links) {
    if (content.characters.empty()) return;
    RenderResources& resources = frame.resources;
    TextRequest request;
    request.content = &content;
    // Converted to render pixels before layout, so glyphs are rasterised at the size they appear:
    // 24 at scaleY 1.5 gives 36.
    request.pixelSize = fontSize * frame.scaleY;
    request.boxWidth = local.width * frame.scaleX;
    request.boxHeight = local.height * frame.scaleY;
    request.alignment = alignment;
    request.colour = colour;
    if (links) {
        request.linkColour = links->linkColor;
        request.pressedLink = links->pressedLink;
    }
    // Laying out can restart the atlas and add glyphs to it, so the quads are fetched before the
    // texture is bound and drawn.
    const std::vector<GlyphQuad>& glyphs = resources.text().Layout(request);
    std::vector<Vertex>& vertices = resources.lists().vertices;
    vertices.clear();
    for (const GlyphQuad& glyph : glyphs) {
        // Quads run down from the box's top in render pixels, layout coordinates run up: with yMax
        // 100 and scaleY 1.5, a bottom of 30 lands at 100 - 20 = 80.
        const UI::Rect box{
            local.xMin() + glyph.left / frame.scaleX, local.yMax() - glyph.bottom / frame.scaleY,
            (glyph.right - glyph.left) / frame.scaleX, (glyph.bottom - glyph.top) / frame.scaleY};
        // v1 is passed for the lower edge because v0 is the glyph's top row.
        AddRect(frame, rect, box, glyph.u0, glyph.v1, glyph.u1, glyph.v0, glyph.colour, vertices);
    }
    const ShaderProgram& program = resources.UiProgram(UiPaint::Glyphs);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.text().atlas().id());
    glUniform1i(program.Uniform("image"), 0);
    resources.DrawTriangles(vertices);
}

// Limits drawing to what the masks above the graphic leave `visible`; false when that is nothing.
bool Clip(const UiFrame& frame, const std::optional<UI::Rect>& visible) {
    if (!visible) {
        // An earlier masked graphic may have left the scissor on.
        glDisable(GL_SCISSOR_TEST);
        return true;
    }
    // Edges round outwards so partly visible pixels are kept: 10.4 to 20.2 becomes 10 to 21, which
    // is 11 pixels.
    const auto left = static_cast<GLint>(std::floor(visible->xMin() * frame.scaleX));
    const auto bottom = static_cast<GLint>(std::floor(visible->yMin() * frame.scaleY));
    const auto right = static_cast<GLint>(std::ceil(visible->xMax() * frame.scaleX));
    const auto top = static_cast<GLint>(std::ceil(visible->yMax() * frame.scaleY));
    // The scissor is left as it was; the caller skips this graphic, and the next one sets its own
    // state.
    if (right <= left || top <= bottom) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    return true;
}

// Calls `show(rect, graphic, alpha, visible area)` for every graphic shown under `object`, in drawing order.
template <class Show> void Visit(const SceneObject& object, float groupAlpha, Show& show) {
    // An inactive object hides everything below it too.
    if (!object.activeInHierarchy()) return;
    // Nested faders multiply, so 0.5 inside 0.5 gives 0.25. groupAlpha is passed by value, so a
    // fader reaches its own subtree but not its siblings.
    if (const auto* fader = object.GetComponent<UI::GroupFader>(); fader && fader->enabled())
        groupAlpha *= std::clamp(fader->alpha, 0.0f, 1.0f);
    // No factor further down exceeds 1, so nothing below could become visible again.
    if (groupAlpha <= 0) return;
    const auto* rect = object.GetComponent<UI::RectTransform>();
    const auto* graphic = object.GetComponent<UI::Graphic>();
    // A disabled graphic is only passed over itself; its children are still visited.
    if (rect && graphic && graphic->enabled()) {
        const float alpha = std::clamp(graphic->alpha(), 0.0f, 1.0f) * groupAlpha;
        if (alpha > 0) show(*rect, *graphic, alpha, UI::RectMask::VisibleArea(object));
    }
    // Children come after their parent, and later siblings after earlier ones, so they are painted
    // on top.
    for (const SceneObject* child : object.children()) Visit(*child, groupAlpha, show);
}

// A root without a RectTransform is skipped with all its children. The callback must not start
// another visit, since that would reuse the list of roots being walked.
template <class Show> void VisitCanvases(RenderResources& resources, const Scene& scene, Show show) {
    std::vector<SceneObject*>& roots = resources.lists().roots;
    scene.RootObjects(roots);
    for (const SceneObject* root : roots)
        if (root->GetComponent<UI::RectTransform>()) Visit(*root, 1, show);
}

// Width and height are those of the render target. The screen's own size must not be zero, as both
// scales divide by it.
UiFrame FrameOf(RenderResources& resources, const Scene& scene, int width, int height) {
    const Screen& screen = scene.engine().screen();
    return {resources, static_cast<float>(screen.width), static_cast<float>(screen.height),
            static_cast<float>(width) / static_cast<float>(screen.width),
            static_cast<float>(height) / static_cast<float>(screen.height)};
}

// The rows [bottom, top) of render pixels whose every pixel `rect` paints: rows and columns whose pixel
// centres lie a quarter pixel or more inside its edges, so no rounding of the edges can leave one out.
std::optional<RowSpan> RowsCovered(const UiFrame& frame, const UI::RectTransform& rect,
                                   const std::optional<UI::Rect>& visible, int width, int height) {
    const UI::Rect local = rect.rect();
    const Vector2 a = rect.LocalToScreenPoint({local.xMin(), local.yMin()});
    const Vector2 b = rect.LocalToScreenPoint({local.xMax(), local.yMin()});
    const Vector2 c = rect.LocalToScreenPoint({local.xMax(), local.yMax()});
    const Vector2 d = rect.LocalToScreenPoint({local.xMin(), local.yMax()});
    // The comparison is exact, so even a slight turn means no rows are claimed. Mirrored
    // rectangles pass, which is why the edges below are sorted with min and max.
    if (a.y != b.y || c.y != d.y || a.x != d.x || b.x != c.x) return std::nullopt; // turned
    float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    float bottom = std::min(a.y, d.y), top = std::max(a.y, d.y);
    // What a mask cuts away is not painted and so cannot count as covered.
    if (visible) {
        left = std::max(left, visible->xMin()), right = std::min(right, visible->xMax());
        bottom = std::max(bottom, visible->yMin()), top = std::min(top, visible->yMax());
    }
    constexpr float kInside = 0.25f;
    // Only rows painted across the full width count: at width 1920 the right edge must reach at
    // least 1919.75.
    if (left * frame.scaleX > kInside || right * frame.scaleX < static_cast<float>(width) - kInside)
        return std::nullopt;
    // Row r has its centre at r + 0.5. A bottom edge at 10.0 gives ceil(9.75) = 10, but one at
    // 10.4 gives ceil(10.15) = 11, as row 10's centre is only 0.1 inside.
    const int first = std::max(0, static_cast<int>(std::ceil(bottom * frame.scaleY - 0.5f + kInside)));
    const int last = std::min(height - 1, static_cast<int>(std::floor(top * frame.scaleY - 0.5f - kInside)));
    if (last < first) return std::nullopt;
    // last is itself covered, while a RowSpan ends one past its final row.
    return RowSpan{first, last + 1};
}

} // namespace

// Fills open with the rows, lowest first, that no single opaque image spans. It walks the canvases
// as DrawUi does, so fades, masks and dimming count the same way.
void UncoveredRows(RenderResources& resources, const Scene& scene, int width, int height,
                   std::vector<RowSpan>& open) {
    const UiFrame frame = FrameOf(resources, scene, width, height);
    std::vector<RowSpan>& covered = resources.lists().coveredRows;
    covered.clear();
    VisitCanvases(resources, scene,
                  [&](const UI::RectTransform& rect, const UI::Graphic& graphic, float alpha,
                      const std::optional<UI::Rect>& visible) {
                      const auto* image = dynamic_cast<const UI::Image*>(&graphic);
                      // Any sprite counts as textured here, without asking whether its picture
                      // loads, so only images without one can cover rows. Dimming also rules an
                      // image out, since its alpha falls below 1.
                      if (!image || !LookOf(frame, rect.rect(), *image, image->sprite != nullptr,
                                            alpha * StateAlpha(image->gameObject()))
                                         .opaque)
                          return;
                      if (const std::optional<RowSpan> rows =
                              RowsCovered(frame, rect, visible, width, height))
                          covered.push_back(*rows);
                  });
    // Ordered by lower edge, the spans can be merged in one upward sweep.
    std::sort(covered.begin(), covered.end(),
              [](const RowSpan& x, const RowSpan& y) { return x.bottom < y.bottom; });
    open.clear();
    int row = 0; // the lowest row not yet known covered
    for (const RowSpan& rows : covered) {
        // With spans [0, 100), [50, 300) and [400, 1080) at height 1080, row moves to 100 and then
        // 300, [300, 400) is recorded as open, and nothing remains at the end.
        if (rows.bottom > row) open.push_back({row, rows.bottom});
        // The max keeps row from falling back when a span lies inside an earlier one.
        row = std::max(row, rows.top);
    }
    if (row < height) open.push_back({row, height});
}

void DrawUi(RenderResources& resources, const Scene& scene, int width, int height) {
    UiFrame frame = FrameOf(resources, scene, width, height);
    // The order of the visit alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    VisitCanvases(resources, scene,
                  [&](const UI::RectTransform& rect, const UI::Graphic& graphic, float alpha,
                      const std::optional<UI::Rect>& visible) {
                      // Set for each graphic, because the masks above it may differ from those of
                      // the one before.
                      if (!Clip(frame, visible)) return;
                      if (const auto* image = dynamic_cast<const UI::Image*>(&graphic)) {
                          // The dimming for switches and buttons applies to images only; labels
                          // are drawn with their plain fade.
                          DrawImage(frame, rect, *image, alpha * StateAlpha(image->gameObject()));
                      } else if (const auto* label = dynamic_cast<const UI::RichTextLabel*>(&graphic)) {
                          // Runs on every draw, but FirstMissing lets each name through once, so
                          // the log does not fill up frame by frame.
                          for (const std::string& icon : label->content().icons)
                              if (resources.text().FirstMissing(icon))
                                  resources.engine().log().Warning(
                                      "no icon named '" + icon + "' in the icon font (Fork Awesome), in " +
                                          label->gameObject().Path(),
                                      label);
                          DrawText(frame, rect, rect.rect(), label->content(), label->fontSize,
                                   label->alignment, Faded(label->color(), alpha), label);
                      } else if (const auto* plain = dynamic_cast<const UI::TextLabel*>(&graphic)) {
                          DrawText(frame, rect, rect.rect(),
                                   PlainContent(plain->text(), resources.lists().plainText), plain->fontSize,
                                   plain->alignment, Faded(plain->color(), alpha));
                      }
                  });
    // The last graphic may have left the scissor on, which would cut off whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
}
} // namespace Zelvane::Platform::Render
