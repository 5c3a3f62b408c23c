// Over a camera run's frame: each page's outline as the camera's tracker found it,
// labelled with its name and state. A page Tracking (verified in view) is outlined
// solid green; one Limited (only followed since it was last verified) dashed amber.
#include <algorithm>
#include <cmath>

#include "platform/render/RenderResources.h"

namespace Zelvane::Platform::Render {

namespace {

constexpr Color kTracking{0.25f, 0.9f, 0.35f, 1};
constexpr Color kLimited{1, 0.68f, 0.1f, 1};
constexpr Color kLabelBack{0, 0, 0, 0.6f};

// Render pixels (origin bottom-left) to normalised device coordinates, and back.
struct Screen {
    float width, height;
    // On a screen 640 wide, x = 0 gives -1, 320 gives 0 and 640 gives 1.
    Vector2 Device(Vector2 pixel) const { return {pixel.x / width * 2 - 1, pixel.y / height * 2 - 1}; }
};

// Corners go round the quad in order, each paired with the uv of the same index; the two triangles
// share the diagonal from corner 0 to corner 2.
void AddQuad(std::vector<Vertex>& out, const Screen& screen, const Vector2 (&corners)[4], Color colour,
             const float (&uv)[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 at = screen.Device(corners[i]);
        quad[i] = {at.x, at.y, 0, uv[i][0], uv[i][1], colour.r, colour.g, colour.b, colour.a};
    }
    for (const int i : {0, 1, 2, 0, 2, 3}) out.push_back(quad[i]);
}

// A line from `a` to `b` (render pixels), `thickness` wide; dashed, it is drawn `dash` on and `dash` off.
void AddLine(std::vector<Vertex>& out, const Screen& screen, Vector2 a, Vector2 b, float thickness,
             Color colour, float dash) {
    const Vector2 along = b - a;
    const float length = std::hypot(along.x, along.y);
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0) return;
    const Vector2 unit = along * (1 / length);
    // The line's normal, half the thickness long: for a direction of (0.6, 0.8) and a thickness of
    // 2 it is (-0.8, 0.6).
    const Vector2 side = Vector2{-unit.y, unit.x} * (thickness / 2);
    // Undashed, one step covers the whole length, so the loop runs once.
    const float step = dash > 0 ? dash : length;
    // A length of 40 with a dash of 16 gives pieces 0 to 16 and 32 to 40, the last cut at the
    // line's end.
    for (float from = 0; from < length; from += 2 * step) {
        const Vector2 start = a + unit * from, end = a + unit * std::min(length, from + step);
        const Vector2 corners[4] = {start - side, end - side, end + side, start + side};
        AddQuad(out, screen, corners, colour);
    }
}

// A paint whose shader samples nothing has no "image" uniform; its location is then -1, which
// glUniform1i ignores.
void UseColourProgram(RenderResources& resources, UiPaint paint, GLuint texture) {
    const ShaderProgram& program = resources.UiProgram(paint);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(program.Uniform("image"), 0);
}

} // namespace

// Collects the lines of all outlines into one list for a single draw, then draws the labels one by
// one. Both stages refill the shared vertex list, so each must draw it before the next clear.
void DrawOutlines(RenderResources& resources, int width, int height) {
    const RenderSettings& settings = resources.settings();
    const GlTexture* frame = resources.CameraTexture();
    if (!frame) return;
    const std::vector<PageOutline>& outlines = settings.outlines();
    if (outlines.empty()) return;
    glDisable(GL_DEPTH_TEST);

    // Where the frame's pixels land, as DrawCameraView places the frame.
    float left, bottom, right, top;
    // The box can reach beyond -1 to 1 where the frame is cropped to fill the screen; corners
    // found there land off the screen.
    FitBox(frame->width(), frame->height(), width, height, true, left, bottom, right, top);
    const Screen screen{static_cast<float>(width), static_cast<float>(height)};
    // Render pixels per frame pixel: a box from -1 to 1, a frame 320 wide and a screen 640 wide
    // give 2 / 320 * 640 / 2 = 2.
    const float perX = (right - left) / static_cast<float>(frame->width()) * screen.width / 2;
    const float perY = (top - bottom) / static_cast<float>(frame->height()) * screen.height / 2;
    // The frame's top-left corner in render pixels.
    const Vector2 origin{(left + 1) / 2 * screen.width, (top + 1) / 2 * screen.height};
    const auto onScreen = [&](Vector2 pixel) {
        // Frame rows count downwards and render pixels upwards, hence the minus. The half aims at
        // the pixel's centre: at a scale of 2 and an origin of (0, 480), pixel (0, 0) lands at (1,
        // 479).
        return Vector2{origin.x + (pixel.x + 0.5f) * perX, origin.y - (pixel.y + 0.5f) * perY};
    };
    const float thickness = std::max(2.0f, screen.height / 240);
    const float fontSize = std::max(12.0f, std::min(screen.width, screen.height) / 32);

    std::vector<Vertex>& vertices = resources.lists().vertices;
    vertices.clear();
    for (const PageOutline& outline : outlines) {
        const bool tracking = outline.state == AR::TrackingState::Tracking;
        // The remainder joins corner 3 back to corner 0, closing the outline.
        for (std::size_t c = 0; c < 4; ++c)
            AddLine(vertices, screen, onScreen(outline.corners[c]), onScreen(outline.corners[(c + 1) % 4]),
                    thickness, tracking ? kTracking : kLimited, tracking ? 0 : 4 * thickness);
    }
    UseColourProgram(resources, UiPaint::Colour, resources.White().id());
    resources.DrawTriangles(vertices);

    // Each label stands on the outline's top-left corner, on a dark band.
    UI::RichTextContent& text = resources.lists().plainText;
    for (const PageOutline& outline : outlines) {
        TextRequest request;
        // The request holds a pointer to the shared content, so that must not be refilled before
        // Layout has run.
        request.content = &PlainContent(outline.name + "  " + AR::ToString(outline.state), text);
        request.pixelSize = fontSize;
        request.boxWidth = screen.width;
        request.boxHeight = fontSize * 2;
        request.colour = outline.state == AR::TrackingState::Tracking ? kTracking : kLimited;
        const std::vector<GlyphQuad>& glyphs = resources.text().Layout(request);
        if (glyphs.empty()) continue;
        // The text's extent, measured right and down from its top-left corner.
        float textRight = 0, textBottom = 0;
        for (const GlyphQuad& glyph : glyphs) {
            textRight = std::max(textRight, glyph.right);
            textBottom = std::max(textBottom, glyph.bottom);
        }
        const Vector2 corner = onScreen(outline.corners[0]);
        // `at` below is the text's top-left, and the band reaches one pad further. With a pad of
        // 6, a text height of 20 and a corner at y = 100, `at.y` is 132 and the band spans 106 to
        // 138, one pad above the corner. The inner max keeps the clamp's bounds in order when the
        // text is wider than the screen.
        const float pad = fontSize / 4;
        // The band's top-left, kept on the screen.
        const Vector2 at{std::clamp(corner.x, pad, std::max(pad, screen.width - textRight - pad)),
                         std::clamp(corner.y + textBottom + 2 * pad, textBottom + pad, screen.height - pad)};
        vertices.clear();
        const Vector2 band[4] = {{at.x - pad, at.y - textBottom - pad},
                                 {at.x + textRight + pad, at.y - textBottom - pad},
                                 {at.x + textRight + pad, at.y + pad},
                                 {at.x - pad, at.y + pad}};
        // The band is drawn before the glyphs so that they come out on top of it.
        AddQuad(vertices, screen, band, kLabelBack);
        UseColourProgram(resources, UiPaint::Colour, resources.White().id());
        resources.DrawTriangles(vertices);

        vertices.clear();
        for (const GlyphQuad& glyph : glyphs) {
            const Vector2 corners[4] = {{at.x + glyph.left, at.y - glyph.bottom},
                                        {at.x + glyph.right, at.y - glyph.bottom},
                                        {at.x + glyph.right, at.y - glyph.top},
                                        {at.x + glyph.left, at.y - glyph.top}};
            // The corners start at the bottom left, so v1, the glyph's lower edge, comes first.
            const float uv[4][2] = {
                {glyph.u0, glyph.v1}, {glyph.u1, glyph.v1}, {glyph.u1, glyph.v0}, {glyph.u0, glyph.v0}};
            AddQuad(vertices, screen, corners, glyph.colour, uv);
        }
        UseColourProgram(resources, UiPaint::Glyphs, resources.text().atlas().id());
        resources.DrawTriangles(vertices);
    }
}

} // namespace Zelvane::Platform::Render
