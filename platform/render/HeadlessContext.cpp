/*
 * Brings up EGL without a window in a fixed order: surfaceless display, initialisation, API,
 * configuration, context, and then makes the context current, so OpenGL calls can follow
 * construction at once. Each step needs the one before it, and a step that fails throws with its
 * name and, in most cases, the EGL error code. With no surface there is no default framebuffer to
 * draw into, so drawing needs a framebuffer object such as RenderTarget.
 */
#include "platform/render/HeadlessContext.h"

#include <cstdio>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

struct HeadlessContext::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

// eglGetError reports the thread's latest EGL call and resets the code, so this must run before
// any other EGL call. A code of 0x3003 ends the text with "failed (error 0x3003)".
std::string EglError(const char* what) {
    return std::string("EGL: ") + what + " failed (error 0x" + [] {
        char code[16];
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(eglGetError()));
        return std::string(code);
    }() + ")";
}

} // namespace

HeadlessContext::HeadlessContext() : _state(std::make_unique<State>()) {
    // Asked without a display, EGL lists its client extensions, or returns null if it cannot; null
    // is tested first because a std::string cannot be built from it.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || std::string(extensions).find("EGL_MESA_platform_surfaceless") == std::string::npos)
        throw RenderException("EGL: this system has no surfaceless platform (Mesa's EGL is needed)");
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) throw RenderException("EGL: eglGetPlatformDisplayEXT is missing");
    _state->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (_state->display == EGL_NO_DISPLAY) throw RenderException(EglError("getting the surfaceless display"));
    EGLint major = 0, minor = 0;
    // Initialising a display that is already initialised is allowed, which lets several contexts
    // in one process share it.
    if (!eglInitialize(_state->display, &major, &minor)) throw RenderException(EglError("eglInitialize"));
    if (!eglBindAPI(EGL_OPENGL_ES_API)) throw RenderException(EglError("binding OpenGL ES"));
    // The surface type is named because it defaults to window surfaces, which a surfaceless
    // platform does not offer. Colour sizes are minimums, and EGL_NONE ends the list.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, so the count is checked as well.
    if (!eglChooseConfig(_state->display, configAttributes, &config, 1, &count) || count == 0)
        throw RenderException(EglError("finding an OpenGL ES 3 configuration"));
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    _state->context = eglCreateContext(_state->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (_state->context == EGL_NO_CONTEXT) throw RenderException(EglError("creating an OpenGL ES 3 context"));
    MakeCurrent();
}

HeadlessContext::~HeadlessContext() {
    if (_state->context == EGL_NO_CONTEXT) return;
    // A context that is still current would only be marked for destruction, so it is released
    // first.
    eglMakeCurrent(_state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_state->display, _state->context);
    // The display is left initialised: EGL shares one per process, and terminating
    // it would take the contexts of any other engine in the process with it.
}

void HeadlessContext::MakeCurrent() {
    if (!eglMakeCurrent(_state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, _state->context))
        throw RenderException(EglError("making the context current"));
}

std::string HeadlessContext::Description() const {
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

} // namespace Zelvane::Platform::Render
