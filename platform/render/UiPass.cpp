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

struct UiFrame {
    RenderResources& resources;
    float screenWidth, screenHeight; // layout pixels
    float scaleX, scaleY;            // render pixels per layout pixel
};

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

void AddRect(const UiFrame& frame, const UI::RectTransform& rect, const UI::Rect& local, float u0, float v0,
             float u1, float v1, Color colour, std::vector<Vertex>& out) {
    const Vertex corners[4] = {
        At(frame, rect.LocalToScreenPoint({local.xMin(), local.yMin()}), u0, v0, colour),
        At(frame, rect.LocalToScreenPoint({local.xMax(), local.yMin()}), u1, v0, colour),
        At(frame, rect.LocalToScreenPoint({local.xMax(), local.yMax()}), u1, v1, colour),
        At(frame, rect.LocalToScreenPoint({local.xMin(), local.yMax()}), u0, v1, colour)};
    for (const int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

constexpr float kDimmed = 0.35f;

Color Faded(Color colour, float alpha) { return {colour.r, colour.g, colour.b, alpha}; }

float StateAlpha(const SceneObject& object) {
    if (const auto* toggle = object.GetComponent<UI::Toggle>(); toggle && !toggle->isOn()) return kDimmed;
    if (const auto* button = object.GetComponent<UI::Button>(); button && !button->interactable)
        return kDimmed;
    return 1;
}

void DrawImage(UiFrame& frame, const UI::RectTransform& rect, const UI::Image& image, float alpha) {
    RenderResources& resources = frame.resources;
    const GlTexture* texture =
        image.sprite ? resources.FileTexture(image.sprite->path, &image.gameObject()) : nullptr;
    const UI::Rect local = rect.rect();
    float radius = 0, border = 0;
    if (const auto* rounded = dynamic_cast<const UI::RoundedImage*>(&image)) {
        const float largest = std::min(local.width, local.height) / 2;
        radius = std::clamp(rounded->cornerRadius, 0.0f, largest) * frame.scaleX;
        border = std::max(rounded->borderWidth, 0.0f) * frame.scaleX;
    }
    const ShaderProgram& program =
        resources.UiProgram(texture ? UiPaint::Texture : UiPaint::Colour, radius > 0 || border > 0,
                            image.fillAmount() < 1 ? static_cast<int>(image.fillMethod) : -1);
    program.Use();
    glUniform2f(program.Uniform("size"), local.width * frame.scaleX, local.height * frame.scaleY);
    glUniform1f(program.Uniform("radius"), radius);
    glUniform1f(program.Uniform("border"), border);
    glUniform1f(program.Uniform("fillAmount"), image.fillAmount());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id() : resources.White().id());
    glUniform1i(program.Uniform("image"), 0);
    std::vector<Vertex>& vertices = resources.lists().vertices;
    vertices.clear();
    const Color colour = Faded(image.color(), alpha);
    AddRect(frame, rect, local, 0, 0, 1, 1, colour, vertices);
    // A plain opaque rectangle covers what is under it: blending would read it only to give it back.
    const bool opaque = !texture && colour.a >= 1 && radius <= 0 && border <= 0 && image.fillAmount() >= 1;
    if (opaque) glDisable(GL_BLEND);
    resources.DrawTriangles(vertices);
    if (opaque) glEnable(GL_BLEND);
}

void DrawText(UiFrame& frame, const UI::RectTransform& rect, const UI::RichTextContent& content,
              float fontSize, UI::TextAlignment alignment, Color colour) {
    if (content.characters.empty()) return;
    RenderResources& resources = frame.resources;
    const UI::Rect local = rect.rect();
    TextRequest request;
    request.content = &content;
    request.pixelSize = fontSize * frame.scaleY;
    request.boxWidth = local.width * frame.scaleX;
    request.boxHeight = local.height * frame.scaleY;
    request.alignment = alignment;
    request.colour = colour;
    const std::vector<GlyphQuad>& glyphs = resources.text().Layout(request);
    std::vector<Vertex>& vertices = resources.lists().vertices;
    vertices.clear();
    for (const GlyphQuad& glyph : glyphs) {
        const UI::Rect box{
            local.xMin() + glyph.left / frame.scaleX, local.yMax() - glyph.bottom / frame.scaleY,
            (glyph.right - glyph.left) / frame.scaleX, (glyph.bottom - glyph.top) / frame.scaleY};
        AddRect(frame, rect, box, glyph.u0, glyph.v1, glyph.u1, glyph.v0, glyph.colour, vertices);
    }
    const ShaderProgram& program = resources.UiProgram(UiPaint::Glyphs);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.text().atlas().id());
    glUniform1i(program.Uniform("image"), 0);
    resources.DrawTriangles(vertices);
}

// Limits drawing to what the masks above `object` leave visible; false when that is nothing.
bool Clip(const UiFrame& frame, const SceneObject& object) {
    const std::optional<UI::Rect> visible = UI::RectMask::VisibleArea(object);
    if (!visible) {
        glDisable(GL_SCISSOR_TEST);
        return true;
    }
    const auto left = static_cast<GLint>(std::floor(visible->xMin() * frame.scaleX));
    const auto bottom = static_cast<GLint>(std::floor(visible->yMin() * frame.scaleY));
    const auto right = static_cast<GLint>(std::ceil(visible->xMax() * frame.scaleX));
    const auto top = static_cast<GLint>(std::ceil(visible->yMax() * frame.scaleY));
    if (right <= left || top <= bottom) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    return true;
}

void Visit(UiFrame& frame, const SceneObject& object, float groupAlpha) {
    if (!object.activeInHierarchy()) return;
    if (const auto* fader = object.GetComponent<UI::GroupFader>(); fader && fader->enabled())
        groupAlpha *= std::clamp(fader->alpha, 0.0f, 1.0f);
    if (groupAlpha <= 0) return;
    const auto* rect = object.GetComponent<UI::RectTransform>();
    const auto* graphic = object.GetComponent<UI::Graphic>();
    if (rect && graphic && graphic->enabled()) {
        const float alpha = std::clamp(graphic->alpha(), 0.0f, 1.0f) * groupAlpha;
        if (alpha > 0 && Clip(frame, object)) {
            if (const auto* image = dynamic_cast<const UI::Image*>(graphic)) {
                DrawImage(frame, *rect, *image, alpha * StateAlpha(object));
            } else if (const auto* label = dynamic_cast<const UI::RichTextLabel*>(graphic)) {
                for (const std::string& icon : label->content().icons)
                    if (frame.resources.text().FirstMissing(icon))
                        frame.resources.engine().log().Warning("no icon named '" + icon +
                                                                   "' in the icon font (Fork Awesome), in " +
                                                                   label->gameObject().Path(),
                                                               label);
                DrawText(frame, *rect, label->content(), label->fontSize, label->alignment,
                         Faded(label->color(), alpha));
            } else if (const auto* plain = dynamic_cast<const UI::TextLabel*>(graphic)) {
                DrawText(frame, *rect, PlainContent(plain->text(), frame.resources.lists().plainText),
                         plain->fontSize, plain->alignment, Faded(plain->color(), alpha));
            }
        }
    }
    for (const SceneObject* child : object.children()) Visit(frame, *child, groupAlpha);
}

} // namespace

void DrawUi(RenderResources& resources, const Scene& scene, int width, int height) {
    const Screen& screen = scene.engine().screen();
    UiFrame frame{resources, static_cast<float>(screen.width), static_cast<float>(screen.height),
                  static_cast<float>(width) / static_cast<float>(screen.width),
                  static_cast<float>(height) / static_cast<float>(screen.height)};
    glDisable(GL_DEPTH_TEST);
    std::vector<SceneObject*>& roots = resources.lists().roots;
    scene.RootObjects(roots);
    for (const SceneObject* root : roots)
        if (root->GetComponent<UI::RectTransform>()) Visit(frame, *root, 1);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace Zelvane::Platform::Render
