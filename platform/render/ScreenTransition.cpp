#include "platform/render/ScreenTransition.h"

#include "platform/render/RenderResources.h"

namespace Zelvane::Platform::Render {

void ScreenTransition::AfterDraw(RenderResources& resources, const std::string& shown,
                                 const RenderTarget* previous, const RenderTarget& current, double now) {
    const bool changed = !_shown.empty() && shown != _shown;
    const double before = _drawnAt;
    _shown = shown;
    _drawnAt = now;
    // The change came after the frame before was drawn: the fade runs from then, so frames
    // drawn far apart (a run's snapshots) show none.
    if (changed && previous && previous->width() == current.width() &&
        previous->height() == current.height() && now - before < kSeconds) {
        if (!_faded || _faded->width() != current.width() || _faded->height() != current.height())
            _faded = std::make_unique<RenderTarget>(current.width(), current.height());
        previous->CopyOnto(_faded->framebuffer(), 0, current.height());
        current.Bind();
        _since = before;
    }
    if (!_faded) return;
    const double share = 1 - (now - _since) / kSeconds;
    if (share <= 0) {
        _faded.reset();
        return;
    }
    glDisable(GL_DEPTH_TEST);
    DrawScreenTexture(resources, _faded->colour(), -1, -1, 1, 1, {1, 1, 1, static_cast<float>(share)});
}

} // namespace Zelvane::Platform::Render
