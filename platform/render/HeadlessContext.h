#pragma once
// An OpenGL ES 3 context with no window and no display: EGL on Mesa's
// surfaceless platform (llvmpipe on a machine without a GPU), so runs render in
// CI; in the browser a WebGL2 context on a canvas that is not shown.

#include <memory>

#include "platform/render/GraphicsContext.h"

namespace Zelvane::Platform::Render {

class HeadlessContext : public GraphicsContext {
public:
    // Throws RenderException saying why no context could be made.
    HeadlessContext();
    ~HeadlessContext() override;
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    void MakeCurrent() override;
    std::string Description() const override;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform::Render
