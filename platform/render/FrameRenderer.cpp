#include "platform/render/FrameRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/FrameReadback.h"
#include "platform/render/RenderException.h"
#include "platform/render/RenderResources.h"
#include "platform/render/ScreenTransition.h"

namespace Zelvane::Platform::Render {

namespace {

// The virtual camera: over the table, looking down at the point half a metre
// ahead of the session origin from 42 cm away, tipped 75° below the horizon.
constexpr Vector3 kTablePoint{0, 0, 0.5f};
constexpr float kCameraDistance = 0.42f;
constexpr float kCameraPitchDegrees = 75;
constexpr float kNearPlane = 0.01f;
constexpr float kFarPlane = 20;

// Camera axes to clip space for a camera run: through the camera's lens onto its
// frame, placed on the screen as DrawCameraView places it, so content drawn with
// it lands where the camera saw the page.
Matrix4 CameraProjection(const RenderSettings& settings, const GlTexture& frame, int width, int height) {
    const float frameWidth = static_cast<float>(frame.width()),
                frameHeight = static_cast<float>(frame.height());
    CameraLens lens;
    if (settings.cameraLens) {
        lens = *settings.cameraLens;
    } else {
        lens.fx = lens.fy = frameWidth / 2 / std::tan(settings.fieldOfView * 3.14159265f / 360);
        lens.cx = (frameWidth - 1) / 2;
        lens.cy = (frameHeight - 1) / 2;
    }
    float left, bottom, right, top;
    FitBox(frame.width(), frame.height(), width, height, true, left, bottom, right, top);
    // A frame pixel (u, v), v down, lands at x = left + (u + 0.5) perX, y = top - (v + 0.5) perY;
    // the lens puts a point at u = fx x / z + cx, v = cy - fy y / z (y up).
    const float perX = (right - left) / frameWidth, perY = (top - bottom) / frameHeight;
    return Matrix4::Pinhole(lens.fx * perX, left + (lens.cx + 0.5f) * perX, lens.fy * perY,
                            top - (lens.cy + 0.5f) * perY, kNearPlane, kFarPlane);
}

// Where the tracking service's camera is in the world, when it looks through one.
std::optional<AR::Pose> CameraPose(RenderResources& resources) {
    for (const AR::TrackedImageManager* tracker : resources.Collect(resources.lists().trackers))
        if (tracker->isActiveAndEnabled())
            if (std::optional<AR::Pose> pose = tracker->cameraPose()) return pose;
    return std::nullopt;
}

} // namespace

struct FrameRenderer::State {
    Engine& engine;
    GraphicsContext& context;
    RenderResources resources;
    // Frames go to the two targets in turn: a software renderer still drawing (or reading) the last
    // frame in one need not be waited for before the next frame starts in the other.
    std::array<std::unique_ptr<RenderTarget>, 2> targets;
    std::size_t drawn = 0; // the target of the last frame
    RenderTarget* target = nullptr;
    std::unique_ptr<FrameReadback> readback; // made for the first frame read so
    ScreenTransition transition;

    // Members are initialised in the order they are declared, so the comma expression makes the
    // context current before `resources` is built. Moving `resources` above `context` would break
    // that. `target` stays null until the first Draw.
    State(Engine& e, GraphicsContext& c, RenderSettings settings, ShaderLibrary shaders)
        : engine(e), context((c.MakeCurrent(), c)), resources(e, std::move(settings), std::move(shaders)) {}
};

void FrameRenderer::ForgetFiles() {
    _state->context.MakeCurrent();
    _state->resources.ForgetFiles();
}

// Rounds to the nearest pixel and never goes below 1, so a tiny scale still gives a target with a
// valid size.
std::pair<int, int> FrameRenderer::RenderSize(const Screen& screen) {

    const auto scaled = [](int size, float scale) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    };
    return {scaled(screen.width, screen.renderWidthScale()),
            scaled(screen.height, screen.renderHeightScale())};
}

FrameRenderer::FrameRenderer(Engine& engine, GraphicsContext& context, RenderSettings settings,
                             ShaderLibrary shaders)
    : _state(std::make_unique<State>(engine, context, std::move(settings), std::move(shaders))) {}

FrameRenderer::~FrameRenderer() {
    _state->context.MakeCurrent(); // the GL objects go with the context they were made in
    _state.reset();
}

Image FrameRenderer::Render() {
    Draw();
    return Read();
}

Image FrameRenderer::Read() const {
    if (!_state->target) throw RenderException("no frame has been drawn yet");
    _state->context.MakeCurrent();
    return _state->target->Read();
}

const ReadPicture* FrameRenderer::DrawAndRead(double stamp) {
    Draw();
    State& s = *_state;
    if (!s.readback) s.readback = std::make_unique<FrameReadback>(s.resources);
    return s.readback->Read(*s.target, stamp);
}

const ReadPicture* FrameRenderer::DrainPictures() {
    State& s = *_state;
    if (!s.readback) return nullptr;
    s.context.MakeCurrent();
    return s.readback->Drain();
}

void FrameRenderer::Present(int width, int height) {
    State& s = *_state;
    s.context.MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!s.target) return;
    // Fitted inside, keeping the screen's proportions, as FitBox places pictures.
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(s.target->width()),
                                 static_cast<float>(height) / static_cast<float>(s.target->height()));
    const int shownWidth = std::max(1, static_cast<int>(std::lround(s.target->width() * scale)));
    const int shownHeight = std::max(1, static_cast<int>(std::lround(s.target->height() * scale)));
    s.target->BlitToDefault((width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight);
}

void FrameRenderer::Draw() {
    State& s = *_state;
    s.context.MakeCurrent();
    const auto [width, height] = RenderSize(s.engine.screen());
    s.drawn = (s.drawn + 1) % s.targets.size();
    std::unique_ptr<RenderTarget>& next = s.targets[s.drawn];
    if (!next || next->width() != width || next->height() != height)
        next = std::make_unique<RenderTarget>(width, height);
    s.target = next.get();
    s.target->Bind(); // the camera's view fills it first
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const RenderSettings& settings = s.resources.settings();
    const bool cameraRun = static_cast<bool>(settings.cameraFrame);
    // A camera run looks through the camera, from where it is in the world (at first the origin, along +z).
    Vector3 eye{}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    Matrix4 projection = Matrix4::Perspective(
        settings.fieldOfView, static_cast<float>(width) / static_cast<float>(height), kNearPlane, kFarPlane);
    if (cameraRun) {
        if (const GlTexture* frame = s.resources.CameraTexture())
            projection = CameraProjection(settings, *frame, width, height);
        if (const std::optional<AR::Pose> camera = CameraPose(s.resources)) {
            eye = camera->position;
            right = camera->rotation * right;
            up = camera->rotation * up;
            forward = camera->rotation * forward;
        }
    } else {
        const float pitch = kCameraPitchDegrees * 3.14159265f / 180;
        forward = {0, -std::sin(pitch), std::cos(pitch)};
        up = {0, std::cos(pitch), std::sin(pitch)};
        eye = kTablePoint - forward * kCameraDistance;
    }
    const Matrix4 viewProjection = projection * Matrix4::View(eye, right, up, forward);

    // Under the UI's opaque panels nothing need be drawn: a software renderer pays for every pixel. With no
    // row open the passes still run, scissored to nothing, so pictures are uploaded as they would be.
    std::vector<RowSpan>& open = s.resources.lists().openRows;
    UncoveredRows(s.resources, s.engine.scene(), width, height, open);
    if (open.empty()) open.push_back({0, 0});
    glEnable(GL_SCISSOR_TEST);
    for (const RowSpan rows : open) {
        glScissor(0, rows.bottom, width, rows.top - rows.bottom);
        DrawCameraView(s.resources, viewProjection, cameraRun, width, height, rows);
        DrawContent(s.resources, viewProjection, eye);
    }
    glDisable(GL_SCISSOR_TEST);
    if (cameraRun && settings.outlines) DrawOutlines(s.resources, width, height);
    DrawUi(s.resources, s.engine.scene(), width, height);
    const bool film = DrawMovie(s.resources, width, height);
    const Scene& scene = s.engine.scene();
    s.transition.AfterDraw(
        s.resources, std::to_string(scene.buildIndex()) + scene.name() + (film ? "+film" : ""),
        s.targets[(s.drawn + 1) % s.targets.size()].get(), *s.target, s.engine.time().time);
    if (settings.overlay)
        if (const Scene* overlay = settings.overlay()) DrawUi(s.resources, *overlay, width, height);
    s.engine.GetService<VideoFrames>().ForgetGone();
}

} // namespace Zelvane::Platform::Render
