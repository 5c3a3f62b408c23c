#pragma once
// Where OpenGL ES 3.0 calls go: a headless EGL context here, an SDL window's
// context in the live preview. The renderer only needs it current while it draws;
// frames are drawn into an offscreen target of the renderer's own, so any context works.

#include <string>

namespace Zelvane::Platform::Render {

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    virtual void MakeCurrent() = 0;
    // "OpenGL ES 3.2 Mesa … | llvmpipe …": for logs and test reports.
    virtual std::string Description() const = 0;
};

} // namespace Zelvane::Platform::Render
