#pragma once
// The engine's renderer (an engine service): draws the scene into images on
// request. Nothing is set up until the first frame is asked for, so a run that
// renders nothing costs nothing. The context is a headless EGL one unless a
// window's context was handed over first.

#include <memory>

#include "platform/core/Service.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GraphicsContext.h"

namespace Zelvane::Platform::Render {

class RenderService : public Service {
public:
    explicit RenderService(Engine& engine) : _engine(engine) {}
    ~RenderService() override;

    // Before the first frame: how to draw the camera's view, and the material shaders.
    void Configure(RenderSettings settings, ShaderLibrary shaders);
    // Before the first frame: draw through this context instead of a headless one (kept by the caller).
    void UseContext(GraphicsContext& context) { _external = &context; }
    // Before a context handed over goes: the renderer's objects go with it, and the next
    // frame is drawn headless again (or through a context handed over anew).
    void ReleaseContext();

    // Sets up the context and the renderer now, so a machine that cannot draw is
    // told before a run starts; throws RenderException saying why.
    void Prepare();
    // Throws RenderException when no context can be made.
    Image RenderFrame();
    // A recording's frame: drawn now and read back as a YUV 4:2:0 picture a few frames later, in order
    // (FrameRenderer::DrawAndRead). Throws RenderException when no context can be made.
    const ReadPicture* DrawAndRead(double stamp);
    // After a recording's last frame: the pictures still being read, one a call, then null.
    const ReadPicture* DrainPictures();
    // A window's frame: drawn, then shown in the context's own framebuffer of
    // `width` x `height` pixels, with nothing read back.
    void DrawFrame();
    void PresentFrame(int width, int height);
    // The pixels of the frame drawn last (a window's screenshot).
    Image ReadFrame() const;
    // Drops the pictures read from files, so each is read again when next drawn (a file that changed).
    void ForgetFiles();
    // The context's description once a frame was rendered, else empty.

    std::string ContextDescription() const;

private:
    Engine& _engine;
    RenderSettings _settings;
    ShaderLibrary _shaders;
    GraphicsContext* _external = nullptr;
    std::unique_ptr<GraphicsContext> _own;
    std::unique_ptr<FrameRenderer> _renderer;
};

} // namespace Zelvane::Platform::Render
