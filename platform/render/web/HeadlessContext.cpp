// In the browser, drawing nobody sees goes to a WebGL2 context on a canvas that is not shown.
#include "platform/render/HeadlessContext.h"

#include "platform/render/web/WebGlCanvasContext.h"

namespace Zelvane::Platform::Render {

struct HeadlessContext::State {
    WebGlCanvasContext context = WebGlCanvasContext::Hidden();
};

HeadlessContext::HeadlessContext() : _state(std::make_unique<State>()) {}

HeadlessContext::~HeadlessContext() = default;

void HeadlessContext::MakeCurrent() { _state->context.MakeCurrent(); }

std::string HeadlessContext::Description() const { return _state->context.Description(); }

} // namespace Zelvane::Platform::Render
