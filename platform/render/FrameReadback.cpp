#include "platform/render/FrameReadback.h"

#include "platform/render/PixelBufferMapping.h"
#include "platform/render/RenderException.h"
#include "platform/render/RenderResources.h"

namespace Zelvane::Platform::Render {

namespace {

// The planes in the read-back buffer: rows of `stride` bytes (the width rounded up to whole texels), the
// picture's rows of luma, then its half as many rows of chroma pairs, which take the same bytes a row.
struct PlaneLayout {
    int width, height; // of the picture, even
    int texelsWide() const { return (width + 3) / 4; }
    int stride() const { return texelsWide() * 4; }
    int texelsHigh() const { return height + height / 2; }
    GLsizeiptr bytes() const { return static_cast<GLsizeiptr>(stride()) * texelsHigh(); }

    static PlaneLayout Of(int frameWidth, int frameHeight) { return {frameWidth & ~1, frameHeight & ~1}; }
};

const char* const kVertex = R"glsl(#version 300 es
in vec3 position;
void main() { gl_Position = vec4(position.xy, 0.0, 1.0); }
)glsl";

// Each texel is four bytes of a plane. The frame's bottom row is at v = 0, so picture row y (from the top)
// is frame row frameHeight - 1 - y. BT.601, limited range, as the encoder's default expects.
const char* const kLuma = R"glsl(#version 300 es
precision highp float;
precision highp int;
uniform sampler2D frame;
uniform int width;
uniform int frameHeight;
out vec4 bytes;
const vec3 kY = vec3(65.481, 128.553, 24.966) / 255.0;
float luma(int x, int row) {
    return x < width ? 16.0 / 255.0 + dot(kY, texelFetch(frame, ivec2(x, row), 0).rgb) : 0.0;
}
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    int x = texel.x * 4, row = frameHeight - 1 - texel.y;
    bytes = vec4(luma(x, row), luma(x + 1, row), luma(x + 2, row), luma(x + 3, row));
}
)glsl";

// Two chroma samples a texel, each the mean of its 2 x 2 pixels, read with one bilinear fetch at their
// shared corner.
const char* const kChroma = R"glsl(#version 300 es
precision highp float;
precision highp int;
uniform sampler2D frame;
uniform int width;
uniform int height;
uniform int frameHeight;
out vec4 bytes;
const vec3 kU = vec3(-37.797, -74.203, 112.0) / 255.0;
const vec3 kV = vec3(112.0, -93.786, -18.214) / 255.0;
vec2 chroma(int x, int y) {
    if (x >= width / 2) return vec2(0.0);
    vec2 corner = vec2(float(2 * x + 1), float(frameHeight - 1 - 2 * y)) / vec2(textureSize(frame, 0));
    vec3 rgb = texture(frame, corner).rgb;
    return vec2(128.0 / 255.0) + vec2(dot(kU, rgb), dot(kV, rgb));
}
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    int y = texel.y - height;
    bytes = clamp(vec4(chroma(2 * texel.x, y), chroma(2 * texel.x + 1, y)), 0.0, 1.0);
}
)glsl";

} // namespace

FrameReadback::FrameReadback(RenderResources& resources)
    : _resources(resources), _luma(std::make_unique<ShaderProgram>("frame read-back luma", kVertex, kLuma)),
      _chroma(std::make_unique<ShaderProgram>("frame read-back chroma", kVertex, kChroma)) {
    glGenFramebuffers(1, &_framebuffer);
    for (Slot& slot : _slots) glGenBuffers(1, &slot.buffer);
}

FrameReadback::~FrameReadback() {
    GiveBack();
    for (Slot& slot : _slots) {
        if (slot.fence) glDeleteSync(slot.fence);
        glDeleteBuffers(1, &slot.buffer);
    }
    glDeleteFramebuffers(1, &_framebuffer);
}

const ReadPicture* FrameReadback::Read(const RenderTarget& frame, double stamp) {
    GiveBack();
    Convert(frame, _slots[static_cast<std::size_t>((_oldest + _reading) % kInFlight)], stamp);
    ++_reading;
    return _reading == kInFlight ? MapOldest() : nullptr;
}

const ReadPicture* FrameReadback::Drain() {
    GiveBack();
    return _reading > 0 ? MapOldest() : nullptr;
}

void FrameReadback::Convert(const RenderTarget& frame, Slot& slot, double stamp) {
    const PlaneLayout layout = PlaneLayout::Of(frame.width(), frame.height());
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    if (!_planes || layout.texelsWide() != _planes.width() || layout.texelsHigh() != _planes.height()) {
        _planes.Allocate(layout.texelsWide(), layout.texelsHigh(), GL_RGBA8);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _planes.id(), 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw RenderException("cannot make the " + std::to_string(_planes.width()) + "x" +
                                  std::to_string(_planes.height()) + " target of the frame's read-back");
    }
    glViewport(0, 0, _planes.width(), _planes.height());
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame.colour());
    // The luma's rows, then the chroma's, each a quad over its part of the planes.
    const float boundary = -1 + 2 * static_cast<float>(layout.height) / static_cast<float>(_planes.height());
    std::vector<Vertex>& vertices = _resources.lists().vertices;
    for (const ShaderProgram* program : {_luma.get(), _chroma.get()}) {
        program->Use();
        glUniform1i(program->Uniform("frame"), 0);
        glUniform1i(program->Uniform("width"), layout.width);
        glUniform1i(program->Uniform("height"), layout.height);
        glUniform1i(program->Uniform("frameHeight"), frame.height());
        vertices.clear();
        if (program == _luma.get())
            AddScreenQuad(vertices, -1, -1, 1, boundary, {1, 1, 1, 1});
        else
            AddScreenQuad(vertices, -1, boundary, 1, 1, {1, 1, 1, 1});
        _resources.DrawTriangles(vertices);
    }
    glEnable(GL_BLEND);

    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (slot.bytes != layout.bytes()) {
        glBufferData(GL_PIXEL_PACK_BUFFER, layout.bytes(), nullptr, GL_STREAM_READ);
        slot.bytes = layout.bytes();
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, _planes.width(), _planes.height(), GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush(); // the drawing and the read start now, while the caller goes on

    slot.layout = {layout.width, layout.height, nullptr, layout.stride(), nullptr, layout.stride()};
    slot.chromaOffset = static_cast<std::size_t>(layout.stride()) * static_cast<std::size_t>(layout.height);
    slot.stamp = stamp;
}

const ReadPicture* FrameReadback::MapOldest() {
    Slot& slot = _slots[static_cast<std::size_t>(_oldest)];
    // Two frames were started after it: by now its read is done, or nearly.
    while (glClientWaitSync(slot.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(slot.fence);
    slot.fence = nullptr;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    const std::uint8_t* start = MapPixelBuffer(slot.bytes, _copy);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!start) throw RenderException("cannot read the frame back (mapping its buffer failed)");
    _mapped = _oldest;
    _oldest = (_oldest + 1) % kInFlight;
    --_reading;
    _handed.picture = slot.layout;
    _handed.picture.luma = start;
    _handed.picture.chroma = start + slot.chromaOffset;
    _handed.stamp = slot.stamp;
    return &_handed;
}

void FrameReadback::GiveBack() {
    if (_mapped < 0) return;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, _slots[static_cast<std::size_t>(_mapped)].buffer);
    UnmapPixelBuffer();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    _mapped = -1;
}

} // namespace Zelvane::Platform::Render
