/*
 * Creates a WebGL2 context on the canvas that a selector names and holds its handle until
 * destruction. The constructor sets the attributes, creates the context and makes it current, so
 * GL calls can follow at once. Hidden first has the page's script append a one-pixel canvas, then
 * goes through the same constructor with that canvas's selector.
 */
#include "platform/render/web/WebGlCanvasContext.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

namespace {

// clang-format off
// A canvas that is not shown, named by a selector the runtime finds; returns its number.
EM_JS(int, ZelvaneHiddenCanvas, (), {
    Module.zelvaneHiddenCanvases = (Module.zelvaneHiddenCanvases || 0) + 1;
    const canvas = document.createElement('canvas');
    canvas.id = 'zelvane-hidden-canvas-' + Module.zelvaneHiddenCanvases;
    canvas.width = canvas.height = 1;
    canvas.style.display = 'none';
    document.body.appendChild(canvas);
    return Module.zelvaneHiddenCanvases;
});
// clang-format on

} // namespace

WebGlCanvasContext::WebGlCanvasContext(const std::string& selector) : _selector(selector) {
    EmscriptenWebGLContextAttributes attributes;
    // The struct starts uninitialised, so this must come first: it fills in the defaults that the
    // lines below override.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = false; // the renderer draws into targets of its own, with their own depth
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    // Once the browser has shown a picture the buffer's contents may be gone, so the next one must
    // be drawn in full.
    attributes.preserveDrawingBuffer = false;
    _context = emscripten_webgl_create_context(_selector.c_str(), &attributes);
    if (_context <= 0)
        throw RenderException("WebGL2: the browser gives no context on '" + _selector + "' (error " +
                              std::to_string(_context) + ")");
    MakeCurrent();
}

WebGlCanvasContext WebGlCanvasContext::Hidden() {
    // The first hidden canvas gets number 1, which makes the selector "#zelvane-hidden-canvas-1".
    return WebGlCanvasContext("#zelvane-hidden-canvas-" + std::to_string(ZelvaneHiddenCanvas()));
}

WebGlCanvasContext::~WebGlCanvasContext() {
    // A moved-from object holds 0 and must leave the context to its new owner.
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

void WebGlCanvasContext::MakeCurrent() {
    if (emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS)
        throw RenderException("WebGL2: the context on '" + _selector + "' cannot be made current");
}

std::string WebGlCanvasContext::Description() const {
    const auto text = [](GLenum name) {
        // glGetString gives null when no context is current, and a std::string cannot be built
        // from null.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

std::pair<int, int> WebGlCanvasContext::size() const {
    int width = 0, height = 0;
    // Both zeros remain when the query fails.
    emscripten_webgl_get_drawing_buffer_size(_context, &width, &height);
    return {width, height};
}

void WebGlCanvasContext::Resize(int width, int height) {
    emscripten_set_canvas_element_size(_selector.c_str(), width, height);
}

} // namespace Zelvane::Platform::Render
