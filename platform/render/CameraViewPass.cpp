// The camera's view: the camera frame, or the table with the tracked pages on it.
#include <algorithm>

#include "platform/ar/ImagePose.h"
#include "platform/ar/TrackedImage.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderResources.h"

namespace Zelvane::Platform::Render {

namespace {

constexpr float kTableHalfSize = 3;                  // metres around the session origin
constexpr float kTableHeight = -0.002f;              // just under the pages, so they never fight it for depth
constexpr Color kBackground{0.07f, 0.08f, 0.12f, 1}; // of scenes that do not look through the camera

} // namespace

// Uploads `model` and its product with `viewProjection`, in which the model transform applies
// first. glUniform calls write to the program in use, so `program` must already be current.
void SetMatrices(const ShaderProgram& program, const Matrix4& viewProjection, const Matrix4& model) {
    const Matrix4 mvp = viewProjection * model;
    glUniformMatrix4fv(program.Uniform("mvp"), 1, GL_FALSE, mvp.m.data());
    glUniformMatrix4fv(program.Uniform("model"), 1, GL_FALSE, model.m.data());
}

void AddScreenQuad(std::vector<Vertex>& out, float left, float bottom, float right, float top, Color colour,
                   bool flipped) {
    const float low = flipped ? 1 : 0, high = flipped ? 0 : 1;
    const Vertex corners[4] = {{left, bottom, 0, 0, low, colour.r, colour.g, colour.b, colour.a},
                               {right, bottom, 0, 1, low, colour.r, colour.g, colour.b, colour.a},
                               {right, top, 0, 1, high, colour.r, colour.g, colour.b, colour.a},
                               {left, top, 0, 0, high, colour.r, colour.g, colour.b, colour.a}};
    for (const int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// Gives a centred box in clip coordinates, where the target spans -1 to 1, that keeps the image's
// proportions. With `fill` the image covers the target and may run past its edges; without it the
// whole image stays inside. A 1600 × 900 image on a 1000 × 1000 target has aspects 1.78 and 1:
// filling keeps halfHeight at 1 and makes halfWidth 1.78, fitting keeps halfWidth at 1 and makes
// halfHeight 0.5625.
void FitBox(int imageWidth, int imageHeight, int width, int height, bool fill, float& left, float& bottom,
            float& right, float& top) {
    const float imageAspect = static_cast<float>(imageWidth) / static_cast<float>(std::max(imageHeight, 1));
    const float targetAspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    float halfWidth = 1, halfHeight = 1;
    if ((imageAspect > targetAspect) != fill)
        halfHeight = targetAspect / imageAspect;
    else
        halfWidth = imageAspect / targetAspect;
    left = -halfWidth, right = halfWidth, bottom = -halfHeight, top = halfHeight;
}

void DrawScreenImage(RenderResources& resources, const GlTexture* texture, float left, float bottom,
                     float right, float top, Color colour, bool flipped) {
    DrawScreenTexture(resources, texture ? texture->id() : 0, left, bottom, right, top, colour, flipped);
}

void DrawScreenTexture(RenderResources& resources, GLuint texture, float left, float bottom, float right,
                       float top, Color colour, bool flipped) {
    const ShaderProgram& program = resources.UiProgram(texture ? UiPaint::Texture : UiPaint::Colour);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : resources.White().id());
    glUniform1i(program.Uniform("image"), 0);
    std::vector<Vertex>& vertices = resources.lists().vertices;
    vertices.clear();
    AddScreenQuad(vertices, left, bottom, right, top, colour, flipped);
    resources.DrawTriangles(vertices);
}

namespace {

void AddTable(std::vector<Vertex>& out) {
    const float h = kTableHalfSize;
    const Vertex corners[4] = {{-h, kTableHeight, -h, 0, 0, 1, 1, 1, 1},
                               {h, kTableHeight, -h, 1, 0, 1, 1, 1, 1},
                               {h, kTableHeight, h, 1, 1, 1, 1, 1, 1},
                               {-h, kTableHeight, h, 0, 1, 1, 1, 1, 1}};
    out.clear();
    for (const int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// A page's picture over the table, as the camera sees it; it leaves the depth as the table's.
void DrawPage(RenderResources& resources, const Matrix4& viewProjection, const PageOnTable& page) {
    const ShaderProgram& program = resources.MaterialProgram(ShaderLibrary::kUnlitTexture);
    resources.BindMaterial(program, nullptr, page.picture, {1, 1, 1, 1});
    SetMatrices(program, viewProjection, page.placement);
    // Bottom-left, bottom-right, top-right, top-left of the picture, at (across, down) of it.
    constexpr float kCorners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Vertex quad[4];
    for (int c = 0; c < 4; ++c) {
        const auto [across, down] = kCorners[c];
        const Vector3 at = AR::PagePoint(page.width, page.height, across, down);
        quad[c] = {at.x, at.y, at.z, across, 1 - down, 1, 1, 1, 1};
    }
    std::vector<Vertex>& vertices = resources.lists().vertices;
    vertices.clear();
    for (const int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(quad[i]);
    resources.DrawTriangles(vertices);
}

// The table's wood grain with the pages on it, drawn into its own picture when the view, the size or a
// page changed: the virtual camera never moves and a page found stays where it is, so this happens a few
// times a run, and every frame copies the picture.
const RenderTarget& BakedTableImage(RenderResources& resources, const Matrix4& viewProjection, int width,
                                    int height, const std::vector<PageOnTable>& pages) {
    BakedTable& baked = resources.bakedTable();
    if (baked.image && baked.image->width() == width && baked.image->height() == height &&
        baked.viewProjection.m == viewProjection.m && baked.pages == pages)
        return *baked.image;
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    if (!baked.image || baked.image->width() != width || baked.image->height() != height)
        baked.image = std::make_unique<RenderTarget>(width, height);
    baked.viewProjection = viewProjection;
    baked.pages = pages;
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST); // the whole table, whatever the frame shows
    glDisable(GL_SCISSOR_TEST);
    baked.image->Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    const ShaderProgram& table = resources.TableProgram();
    table.Use();
    SetMatrices(table, viewProjection, Matrix4{});
    AddTable(resources.lists().vertices);
    resources.DrawTriangles(resources.lists().vertices);
    // The pages are what the camera sees: content laid on them must cover them, never fight them for depth.
    glDepthMask(GL_FALSE);
    for (const PageOnTable& page : pages) DrawPage(resources, viewProjection, page);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    glViewport(0, 0, width, height);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    return *baked.image;
}

// The pages the tracking service sees now whose pictures can be shown.
const std::vector<PageOnTable>& PagesOnTable(RenderResources& resources) {
    FrameLists& lists = resources.lists();
    std::vector<PageOnTable>& pages = lists.pagesOnTable;
    pages.clear();
    if (!resources.settings().pageArt) return pages;
    for (const AR::TrackedImage* page : resources.Collect(lists.pages)) {
        if (!page->isActiveAndEnabled() || page->trackingState() == AR::TrackingState::None) continue;
        const auto& name = page->referenceImage().name;
        if (!name) continue;
        const PageArt* art = resources.settings().pageArt(*name);
        if (!art) continue;
        const GlTexture* texture = resources.FileTexture(art->imagePath, page);
        if (!texture) continue;
        const float pageHeight = art->printedWidth * static_cast<float>(texture->height()) /
                                 static_cast<float>(std::max(texture->width(), 1));
        const Transform& transform = page->transform();
        pages.push_back({texture, Matrix4::Placement(transform.position(), transform.rotation(), {1, 1, 1}),
                         art->printedWidth, pageHeight});
    }
    return pages;
}

} // namespace

void DrawCameraView(RenderResources& resources, const Matrix4& viewProjection, bool cameraRun, int width,
                    int height, RowSpan rows) {
    glDisable(GL_DEPTH_TEST);
    if (cameraRun) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const GlTexture* texture = resources.CameraTexture();
        if (!texture) return;
        float left, bottom, right, top;
        FitBox(texture->width(), texture->height(), width, height, true, left, bottom, right, top);
        // The camera's rows are uploaded as they come, top row first: the texture coordinates flip them.
        DrawScreenImage(resources, texture, left, bottom, right, top, {1, 1, 1, 1}, true);
        return;
    }

    // Only a scene that tracks pictures looks through the camera; any other shows its background colour.
    FrameLists& lists = resources.lists();
    if (resources.Collect(lists.trackers).empty()) {
        glClearColor(kBackground.r, kBackground.g, kBackground.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    const RenderTarget& baked =
        BakedTableImage(resources, viewProjection, width, height, PagesOnTable(resources));
    // The table's picture and depth copied in whole: a page tipped into the table is still hidden where it
    // dips.
    baked.CopyOnto(static_cast<GLuint>(drawing), rows.bottom, rows.top);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

} // namespace Zelvane::Platform::Render
