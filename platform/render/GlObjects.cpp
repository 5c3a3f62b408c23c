/*
 * Owns the GL textures, shader programs and offscreen targets that the renderer draws with,
 * freeing each in its destructor, so they must be destroyed with their context current. Textures
 * are created lazily by the first upload and remember their size and internal format, which
 * decides whether later pictures reuse the storage. Programs are compiled and linked on
 * construction, with fixed attribute locations so one vertex layout serves them. Targets pair a
 * colour texture with a depth buffer and can be read, copied or shown in a window. Calls leave
 * their bindings changed, so callers bind what they need next.
 */
#include "platform/render/GlObjects.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

// Swapping hands this object's old texture to `other`, whose destructor deletes it, so no id is
// lost or deleted twice.
GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    std::swap(_id, other._id);
    std::swap(_width, other._width);
    std::swap(_height, other._height);
    std::swap(_internalFormat, other._internalFormat);
    return *this;
}

GlTexture::~GlTexture() {
    if (_id) glDeleteTextures(1, &_id);
}

// Binds the texture only when creating it; with an id already there it returns at once, which is
// why the uploads bind again after calling it.
void GlTexture::Make() {
    if (_id) return;
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    // Uploads fill level 0 alone. GL's default minifying filter expects mipmaps, without which
    // such a texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Takes tightly packed RGBA rows, top row first, and turns them over because GL's first row is at
// v = 0: with height 3, row 0 goes to row 2. UploadRows does not turn its rows.
void GlTexture::Upload(int width, int height, const std::uint8_t* rgba) {
    Make();
    glBindTexture(GL_TEXTURE_2D, _id);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Kept between uploads: a video's pictures come every frame, at the same size.
    static thread_local std::vector<std::uint8_t> flipped;
    flipped.resize(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(height - 1 - y),
                    rgba + row * static_cast<std::size_t>(y), row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL copies the pixels before either call returns, so the shared buffer can be refilled for
    // the next texture straight away.
    if (width == _width && height == _height && _internalFormat == GL_RGBA8)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    _width = width;
    _height = height;
    _internalFormat = GL_RGBA8;
}

void GlTexture::UploadRows(const PixelRows& rows) {
    Make();
    glBindTexture(GL_TEXTURE_2D, _id);
    // The swizzle lets shaders sample each layout as RGBA without reordering bytes on the CPU. A
    // BGR pixel 10, 20, 30 is stored as it comes and sampled as red 30, green 20, blue 10, opaque;
    // a grey byte is repeated in all three colours.
    struct Format {
        GLint internal;
        GLenum format;
        int bytes;
        GLint swizzle[4];
    };
    static constexpr Format kRgba{GL_RGBA8, GL_RGBA, 4, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    static constexpr Format kBgr{GL_RGB8, GL_RGB, 3, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE}};
    static constexpr Format kGrey{GL_R8, GL_RED, 1, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    const Format& format = rows.layout == PixelRows::Layout::Bgr    ? kBgr
                           : rows.layout == PixelRows::Layout::Grey ? kGrey
                                                                    : kRgba;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, format.swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, format.swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, format.swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, format.swizzle[3]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL counts the row length in pixels, so the stride must be a whole number of them: 2560 bytes
    // of RGBA is 640 pixels, of which the first rows.width are read.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rows.stride / format.bytes);
    // A new size or layout makes the texture anew; otherwise the picture goes into the one there.
    if (rows.width == _width && rows.height == _height && format.internal == _internalFormat)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rows.width, rows.height, format.format, GL_UNSIGNED_BYTE,
                        rows.pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, format.internal, rows.width, rows.height, 0, format.format,
                     GL_UNSIGNED_BYTE, rows.pixels);
    // The other uploads here don't set a row length; left over, this one would make them step
    // through their rows wrongly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    _width = rows.width;
    _height = rows.height;
    _internalFormat = format.internal;
}

// Storage from glTexStorage2D cannot be resized, so the texture is replaced and its id changes. A
// framebuffer using it must be attached again, as FrameReadback::Convert does. The format must be
// a sized one, such as GL_RGBA8.
void GlTexture::Allocate(int width, int height, GLenum internalFormat) {
    if (_id) glDeleteTextures(1, &_id);
    _id = 0;
    Make();
    glTexStorage2D(GL_TEXTURE_2D, 1, internalFormat, width, height);
    _width = width;
    _height = height;
    _internalFormat = static_cast<GLint>(internalFormat);
}

// One byte a pixel, kept in the order given and sampled from the red channel.
void GlTexture::UploadAlpha(int width, int height, const std::uint8_t* alpha) {
    Make();
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    _width = width;
    _height = height;
    _internalFormat = GL_R8;
}

// Needs storage made earlier by UploadAlpha, with the rectangle inside it. `alpha` holds just the
// rectangle, its rows packed at `width` bytes; alignment 1 keeps GL from padding a 5-byte row to
// 8.
void GlTexture::UpdateAlpha(int x, int y, int width, int height, const std::uint8_t* alpha) {
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, alpha);
}

namespace {

GLuint Compile(const std::string& name, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RenderException("shader '" + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                              ") does not compile: " + log);
    }
    return shader;
}

} // namespace

ShaderProgram::ShaderProgram(const std::string& name, const std::string& vertexSource,
                             const std::string& fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Nothing owns the vertex shader yet, so it is deleted by hand before the error goes on.
        glDeleteShader(vertex);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    // Locations take effect at linking, so they are bound first. Names a shader doesn't declare
    // are ignored.
    glBindAttribLocation(_id, 0, "position");
    glBindAttribLocation(_id, 1, "uv");
    glBindAttribLocation(_id, 2, "colour");
    glLinkProgram(_id);
    // The shaders are only marked for deletion while attached, and go with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the program is deleted here.
        glDeleteProgram(_id);
        throw RenderException("shader '" + name + "' does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_id); }

// A name the linked program doesn't use gives -1, which is cached too and which glUniform calls
// ignore; so Convert can set "height" on the luma program, which has no such uniform.
GLint ShaderProgram::Uniform(const std::string& name) const {
    const auto found = _uniforms.find(name);
    if (found != _uniforms.end()) return found->second;
    const GLint location = glGetUniformLocation(_id, name.c_str());
    _uniforms.emplace(name, location);
    return location;
}

RenderTarget::RenderTarget(int width, int height) : _width(width), _height(height) {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenTextures(1, &_colour);
    glBindTexture(GL_TEXTURE_2D, _colour);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    // FrameReadback's chroma pass relies on linear filtering to average 2 x 2 pixels in one fetch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderException("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                              " offscreen target");
}

RenderTarget::~RenderTarget() {
    glDeleteRenderbuffers(1, &_depth);
    glDeleteTextures(1, &_colour);
    glDeleteFramebuffers(1, &_framebuffer);
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
}

Image RenderTarget::Read() const {
    Bind();
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    Image image{_width, _height, std::vector<std::uint8_t>(row * static_cast<std::size_t>(_height))};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Waits for the drawing to finish. No pixel pack buffer may be bound, or GL would take the
    // pointer as an offset into it.
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL gives the bottom row first; rows swap in place.
    for (int y = 0; y < _height / 2; ++y) {
        // With an odd height the middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
        std::uint8_t* top = image.rgba.data() + row * static_cast<std::size_t>(y);
        std::swap_ranges(top, top + row, image.rgba.data() + row * static_cast<std::size_t>(_height - 1 - y));
    }
    return image;
}

void RenderTarget::CopyOnto(GLuint framebuffer, int bottom, int top) const {
    // Unscissored, the copy of like to like is a copy of memory; scissored, it would be drawn.
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Copies rows `bottom` up to but not including `top` to the same place. Copying depth requires
    // GL_NEAREST and the same depth format on both sides.
    glBlitFramebuffer(0, bottom, _width, top, 0, bottom, _width, top,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}

// Scales the whole picture into the given rectangle of the window's framebuffer. Colour alone is
// copied, since GL refuses linear filtering for depth.
void RenderTarget::BlitToDefault(int left, int bottom, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, left, bottom, left + width, bottom + height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace Zelvane::Platform::Render
