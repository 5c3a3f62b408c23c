/*
 * Builds one FrameRenderer on demand and forwards frame calls to it. Drawing calls run Prepare
 * first; reading, draining and forgetting use only a renderer that already exists. Dropping the
 * renderer makes the next Prepare build a new one.
 */
#include "platform/render/RenderService.h"

#include "platform/render/HeadlessContext.h"
#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

RenderService::~RenderService() {
    _renderer.reset(); // its GL objects go before the context
    _own.reset();
}

void RenderService::Configure(RenderSettings settings, ShaderLibrary shaders) {
    _settings = std::move(settings);
    _shaders = std::move(shaders);
    // Built from the old settings, so it goes; the context stays for the next Prepare.
    _renderer.reset();
}

void RenderService::ReleaseContext() {
    _renderer.reset();
    _external = nullptr;
}

void RenderService::Prepare() {
    if (_renderer) return;
    // An external context wins even when _own exists. If this throws, _renderer stays null and a
    // later call tries again.
    if (!_external && !_own) _own = std::make_unique<HeadlessContext>();
    _renderer = std::make_unique<FrameRenderer>(_engine, _external ? *_external : *_own, _settings, _shaders);
}

Image RenderService::RenderFrame() {
    Prepare();
    return _renderer->Render();
}

const ReadPicture* RenderService::DrawAndRead(double stamp) {
    Prepare();
    return _renderer->DrawAndRead(stamp);
}

const ReadPicture* RenderService::DrainPictures() { return _renderer ? _renderer->DrainPictures() : nullptr; }

void RenderService::DrawFrame() {
    Prepare();
    _renderer->Draw();
}

void RenderService::PresentFrame(int width, int height) {
    Prepare();
    _renderer->Present(width, height);
}

Image RenderService::ReadFrame() const {
    // Also reached after Configure or ReleaseContext has dropped the renderer.
    if (!_renderer) throw RenderException("no frame has been drawn yet");
    return _renderer->Read();
}

void RenderService::ForgetFiles() {
    if (_renderer) _renderer->ForgetFiles();
}

std::string RenderService::ContextDescription() const {

    if (!_renderer) return {};
    // With a renderer present and no _external, _own is set, since Prepare made it first.
    GraphicsContext& context = _external ? *_external : *_own;
    context.MakeCurrent();
    return context.Description();
}

} // namespace Zelvane::Platform::Render
