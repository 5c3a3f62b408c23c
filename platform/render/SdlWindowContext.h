#pragma once
// A desktop window with an OpenGL ES 3.0 context (SDL2): the live preview draws
// the engine's frames into it. The renderer draws offscreen in this context, and
// Present shows the result; the window's own events are the caller's to poll.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace Zelvane::Platform::Render {

class SdlWindowContext : public GraphicsContext {
public:
    // A resizable window of `width` x `height` pixels. Throws RenderException
    // saying why when there is no display or no OpenGL ES 3 context to be had.
    SdlWindowContext(const std::string& title, int width, int height);
    ~SdlWindowContext() override;
    SdlWindowContext(const SdlWindowContext&) = delete;
    SdlWindowContext& operator=(const SdlWindowContext&) = delete;

    void MakeCurrent() override;
    std::string Description() const override;

    // The size of the usable desktop (the display the window is on), in pixels.
    static std::pair<int, int> DesktopSize();

    // SDL's id of the window, as its events name it.
    std::uint32_t windowId() const;
    // The drawable size in pixels.
    std::pair<int, int> size() const;
    void Resize(int width, int height);
    void SetTitle(const std::string& title);
    // Shows what was drawn into the window's framebuffer since the last call.
    void SwapBuffers();

private:
    void Open(const std::string& title, int width, int height);

    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform::Render
