#pragma once
// A WebGL2 context (OpenGL ES 3.0 in the browser) on a canvas of the page: the
// page's own canvas, where the app's frames are shown, or a hidden one for
// drawing that nobody sees. The renderer draws offscreen in it as everywhere;
// what the page shows is the picture presented into the canvas's own
// framebuffer, which the browser puts on screen when the frame's work is done.

#include <string>
#include <utility>

#include "platform/render/GraphicsContext.h"

namespace Zelvane::Platform::Render {

class WebGlCanvasContext : public GraphicsContext {
public:
    // On the canvas `selector` names ("#canvas"); throws RenderException saying why when
    // the browser gives no WebGL2 context.
    explicit WebGlCanvasContext(const std::string& selector);
    // On a canvas of its own that is not shown.
    static WebGlCanvasContext Hidden();
    ~WebGlCanvasContext() override;
    WebGlCanvasContext(WebGlCanvasContext&& other) noexcept
        : _selector(std::move(other._selector)), _context(other._context) {
        other._context = 0;
    }
    WebGlCanvasContext(const WebGlCanvasContext&) = delete;
    WebGlCanvasContext& operator=(const WebGlCanvasContext&) = delete;
    WebGlCanvasContext& operator=(WebGlCanvasContext&&) = delete;

    void MakeCurrent() override;
    std::string Description() const override;

    // The canvas's drawing buffer, in pixels.
    std::pair<int, int> size() const;
    void Resize(int width, int height);

private:
    std::string _selector;
    int _context = 0;
};

} // namespace Zelvane::Platform::Render
