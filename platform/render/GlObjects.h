#pragma once
// Owning handles of OpenGL ES objects: textures, shader programs and the offscreen target.
// Each deletes its object when it goes; the context must be current then.

#include <cstdint>
#include <map>
#include <string>

#include <GLES3/gl3.h>

#include "platform/media/VideoFrame.h"
#include "platform/render/Image.h"
#include "platform/render/PixelRows.h"

namespace Zelvane::Platform::Render {

class GlTexture {
public:
    GlTexture() = default;
    GlTexture(GlTexture&& other) noexcept { *this = std::move(other); }
    GlTexture& operator=(GlTexture&& other) noexcept;
    ~GlTexture();

    // RGBA rows top to bottom (flipped on upload, so texture v = 0 is the bottom row);
    // the texture is made on first upload and resized when the size changes.
    void Upload(int width, int height, const std::uint8_t* rgba);
    // A video's picture, from its bytes or (in the browser) from the page's element holding it.
    void Upload(const VideoFrame& picture);
    // Rows as they lie in memory, top row first, so texture v = 0 is the picture's top: draw it with
    // flipped texture coordinates. Blue-first and grey pictures are read as they are, the texture's
    // swizzle giving red, green and blue their places.
    void UploadRows(const PixelRows& rows);
    // Room for `width` x `height` texels of `internalFormat`, to be drawn into.
    void Allocate(int width, int height, GLenum internalFormat);
    // One byte per texel, for glyph masks.
    void UploadAlpha(int width, int height, const std::uint8_t* alpha);
    void UpdateAlpha(int x, int y, int width, int height, const std::uint8_t* alpha);

    GLuint id() const { return _id; }
    int width() const { return _width; }
    int height() const { return _height; }
    explicit operator bool() const { return _id != 0; }

private:
    void Make();
    GLuint _id = 0;
    int _width = 0;
    int _height = 0;
    GLint _internalFormat = GL_RGBA8;
};

class ShaderProgram {
public:
    // Throws RenderException with the compiler's log naming the `name`.
    ShaderProgram(const std::string& name, const std::string& vertexSource,
                  const std::string& fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(_id); }
    // -1 when the program has no such uniform (the compiler drops unused ones).
    GLint Uniform(const std::string& name) const;

private:
    GLuint _id = 0;
    mutable std::map<std::string, GLint> _uniforms;
};

// A colour and depth framebuffer of a given size, read back as an Image, shown in a window, or
// sampled by a later pass (its colour is a texture, bottom row at v = 0).
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Bind() const;
    int width() const { return _width; }
    int height() const { return _height; }
    GLuint colour() const { return _colour; }
    GLuint framebuffer() const { return _framebuffer; }
    // The pixels, rows top to bottom.
    Image Read() const;
    // Copies the picture and its depth in rows [bottom, top) onto `framebuffer`, bound for drawing after, of
    // the same size.
    void CopyOnto(GLuint framebuffer, int bottom, int top) const;
    // Copies the picture, scaled, into the box (left, bottom, width, height) of the
    // current context's own framebuffer: a window shows it so, with no read back.
    void BlitToDefault(int left, int bottom, int width, int height) const;

private:
    int _width, _height;
    GLuint _framebuffer = 0, _colour = 0, _depth = 0;
};

} // namespace Zelvane::Platform::Render
