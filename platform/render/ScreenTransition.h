#pragma once
// Fades from one whole screen to the next where the app would cut: another scene
// shown (the loading scene handing over to the main one), or the full-screen film
// starting or ending. The last frame before the change is kept and drawn over the
// new frames, fading out over kSeconds from when it was drawn.

#include <memory>
#include <string>

#include "platform/render/GlObjects.h"

namespace Zelvane::Platform::Render {

class RenderResources;

class ScreenTransition {
public:
    static constexpr double kSeconds = 0.4;

    // After a frame is drawn into `current` (bound): `shown` names what fills the
    // screen, `previous` holds the frame before it (or is null), `now` is the time.
    void AfterDraw(RenderResources& resources, const std::string& shown, const RenderTarget* previous,
                   const RenderTarget& current, double now);

private:
    std::string _shown;
    std::unique_ptr<RenderTarget> _faded; // the frame before the change
    double _since = 0;                    // when the frame kept was drawn
    double _drawnAt = 0;                  // the last frame's time
};

} // namespace Zelvane::Platform::Render
