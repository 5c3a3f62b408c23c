/*
 * Opens an SDL window with an OpenGL ES 3.0 context and wraps SDL's calls for making it current,
 * sizing, titling and swapping. The video subsystem is started before the window exists and
 * stopped after window and context are gone, or at once when opening fails. Failures to start,
 * open or make current become a RenderException carrying SDL's own error text.
 */
#include "platform/render/SdlWindowContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

struct SdlWindowContext::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

RenderException SdlError(const std::string& what) {
    return RenderException("SDL: " + what + " failed: " + SDL_GetError());
}

// SDL counts the starts of its video subsystem: each one here is paired with a SDL_QuitSubSystem.
void StartVideo() {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as not set, both here and for the chosen driver
    // below.
    const bool noDisplay = (!display || !*display) && (!wayland || !*wayland);
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // Without a display SDL falls back on windows nobody sees; only one asked for by name is wanted.
    if (noDisplay && (!chosen || !*chosen))
        throw RenderException(
            "SDL: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlError("starting the video subsystem");
}

} // namespace

SdlWindowContext::SdlWindowContext(const std::string& title, int width, int height)
    : _state(std::make_unique<State>()) {
    StartVideo();
    try {
        Open(title, width, height);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the start made by
        // StartVideo is paired with its stop here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

void SdlWindowContext::Open(const std::string& title, int width, int height) {
    // SDL reads these attributes when it creates the window and its context, so they have to be
    // set before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own target with a depth buffer; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    _state->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!_state->window) throw SdlError("opening a window");
    _state->context = SDL_GL_CreateContext(_state->window);
    if (!_state->context) {
        // The error text is taken before the window is destroyed, because a later SDL call may
        // replace what SDL_GetError returns.
        const RenderException error = SdlError("making an OpenGL ES 3.0 context");
        SDL_DestroyWindow(_state->window);
        throw error;
    }
    // Frames are paced by the caller's clock; a swap that waits for the display would only add to it.
    SDL_GL_SetSwapInterval(0);
}

SdlWindowContext::~SdlWindowContext() {
    // The context goes before its window, and the video subsystem they both depend on goes last.
    SDL_GL_DeleteContext(_state->context);
    SDL_DestroyWindow(_state->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowContext::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() == _state->context) return;
    if (SDL_GL_MakeCurrent(_state->window, _state->context) != 0)
        throw SdlError("making the context current");
}

std::string SdlWindowContext::Description() const {
    const auto text = [](GLenum name) {
        // OpenGL returns null here when no context is current, and a std::string must not be built
        // from null.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER) + " | SDL " + SDL_GetCurrentVideoDriver();
}

std::pair<int, int> SdlWindowContext::DesktopSize() {
    StartVideo();
    SDL_Rect usable;
    // The text is copied before the subsystem stops, as stopping it can change SDL's error; the
    // stop runs on failure too, which keeps the starts paired.
    const std::string failure = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? "" : SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!failure.empty()) throw RenderException("SDL: reading the desktop's size failed: " + failure);
    return {usable.w, usable.h};
}

std::uint32_t SdlWindowContext::windowId() const { return SDL_GetWindowID(_state->window); }

std::pair<int, int> SdlWindowContext::size() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_state->window, &width, &height);
    return {width, height};
}

void SdlWindowContext::Resize(int width, int height) { SDL_SetWindowSize(_state->window, width, height); }

void SdlWindowContext::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_state->window, title.c_str());
}

void SdlWindowContext::SwapBuffers() { SDL_GL_SwapWindow(_state->window); }

} // namespace Zelvane::Platform::Render
