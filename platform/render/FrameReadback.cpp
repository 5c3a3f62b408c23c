#include "platform/render/FrameReadback.h"

#include "platform/render/RenderException.h"
#include "platform/render/RenderResources.h"

namespace Zelvane::Platform::Render {

namespace {

// The planes' layout in the read-back buffer: each luma row `lumaStride` bytes (a multiple of 8, so a
// chroma row of half of it is whole texels), then each chroma plane with two of its rows to a texel row.
struct PlaneLayout {
    int width, height;  // of the picture, even
    int lumaStride;     // bytes
    int chromaRows;     // texel rows per chroma plane
    int texelsWide() const { return lumaStride / 4; }
    int texelsHigh() const { return height + 2 * chromaRows; }
    GLsizeiptr bytes() const { return static_cast<GLsizeiptr>(lumaStride) * texelsHigh(); }

    static PlaneLayout Of(int frameWidth, int frameHeight) {
        const int width = frameWidth & ~1, height = frameHeight & ~1;
        return {width, height, (width + 7) & ~7, (height / 2 + 1) / 2};
    }
};

const char* const kVertex = R"glsl(#version 300 es
in vec3 position;
void main() { gl_Position = vec4(position.xy, 0.0, 1.0); }
)glsl";

// Each texel is four bytes of the planes. The frame's bottom row is at v = 0, so picture row y (from the
// top) is frame row frameHeight - 1 - y; a chroma sample is the mean of its 2 x 2 pixels, read with one
// bilinear fetch at their shared corner. BT.601, limited range, as the encoder's default expects.
const char* const kFragment = R"glsl(#version 300 es
precision highp float;
precision highp int;
uniform sampler2D frame;
uniform ivec2 size;        // of the picture, even
uniform int frameHeight;
uniform int lumaTexels;    // texels a row
uniform int chromaRows;    // texel rows per chroma plane
out vec4 bytes;

const vec3 kY = vec3(65.481, 128.553, 24.966);
const vec3 kU = vec3(-37.797, -74.203, 112.0);
const vec3 kV = vec3(112.0, -93.786, -18.214);

float luma(int x, int y) {
    if (x >= size.x) return 0.0;
    return 16.0 + dot(kY, texelFetch(frame, ivec2(x, frameHeight - 1 - y), 0).rgb);
}

float chroma(vec3 weights, int x, int y) {
    if (x >= size.x / 2 || y >= size.y / 2) return 0.0;
    vec2 corner = vec2(float(2 * x + 1), float(frameHeight - 1 - 2 * y)) / vec2(textureSize(frame, 0));
    return 128.0 + dot(weights, texture(frame, corner).rgb);
}

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec4 value;
    if (texel.y < size.y) {
        int x = texel.x * 4;
        value = vec4(luma(x, texel.y), luma(x + 1, texel.y), luma(x + 2, texel.y), luma(x + 3, texel.y));
    } else {
        int row = texel.y - size.y;
        vec3 weights = row < chromaRows ? kU : kV;
        row = row < chromaRows ? row : row - chromaRows;
        int half_ = lumaTexels / 2;
        int y = 2 * row + (texel.x >= half_ ? 1 : 0);
        int x = (texel.x >= half_ ? texel.x - half_ : texel.x) * 4;
        value = vec4(chroma(weights, x, y), chroma(weights, x + 1, y), chroma(weights, x + 2, y),
                     chroma(weights, x + 3, y));
    }
    bytes = clamp(value, 0.0, 255.0) / 255.0;
}
)glsl";

} // namespace

FrameReadback::FrameReadback(RenderResources& resources)
    : _resources(resources), _program(std::make_unique<ShaderProgram>("frame read-back", kVertex, kFragment)) {
    glGenFramebuffers(1, &_framebuffer);
    for (Slot& slot : _slots) glGenBuffers(1, &slot.buffer);
}

FrameReadback::~FrameReadback() {
    GiveBack();
    for (Slot& slot : _slots) {
        if (slot.fence) glDeleteSync(slot.fence);
        glDeleteBuffers(1, &slot.buffer);
    }
    glDeleteTextures(1, &_planes);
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
    if (!_planes || layout.texelsWide() != _planesWidth || layout.texelsHigh() != _planesHeight) {
        glDeleteTextures(1, &_planes);
        glGenTextures(1, &_planes);
        glBindTexture(GL_TEXTURE_2D, _planes);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, layout.texelsWide(), layout.texelsHigh());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _planes, 0);
        _planesWidth = layout.texelsWide();
        _planesHeight = layout.texelsHigh();
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw RenderException("cannot make the " + std::to_string(_planesWidth) + "x" +
                                  std::to_string(_planesHeight) + " target of the frame's read-back");
    }
    glViewport(0, 0, _planesWidth, _planesHeight);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    _program->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame.colour());
    glUniform1i(_program->Uniform("frame"), 0);
    glUniform2i(_program->Uniform("size"), layout.width, layout.height);
    glUniform1i(_program->Uniform("frameHeight"), frame.height());
    glUniform1i(_program->Uniform("lumaTexels"), layout.texelsWide());
    glUniform1i(_program->Uniform("chromaRows"), layout.chromaRows);
    std::vector<Vertex>& vertices = _resources.lists().vertices;
    vertices.clear();
    AddScreenQuad(vertices, -1, -1, 1, 1, {1, 1, 1, 1});
    _resources.DrawTriangles(vertices);
    glEnable(GL_BLEND);

    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (slot.bytes != layout.bytes()) {
        glBufferData(GL_PIXEL_PACK_BUFFER, layout.bytes(), nullptr, GL_STREAM_READ);
        slot.bytes = layout.bytes();
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, _planesWidth, _planesHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush(); // the drawing and the read start now, while the caller goes on

    const auto lumaBytes = static_cast<std::size_t>(layout.lumaStride) * static_cast<std::size_t>(layout.height);
    const auto chromaBytes = static_cast<std::size_t>(layout.lumaStride) * static_cast<std::size_t>(layout.chromaRows);
    slot.layout.width = layout.width;
    slot.layout.height = layout.height;
    slot.layout.strides = {layout.lumaStride, layout.lumaStride / 2, layout.lumaStride / 2};
    slot.offsets = {0, lumaBytes, lumaBytes + chromaBytes};
    slot.stamp = stamp;
}

const ReadPicture* FrameReadback::MapOldest() {
    Slot& slot = _slots[static_cast<std::size_t>(_oldest)];
    // Three frames of room: by now the read is done, or nearly.
    while (glClientWaitSync(slot.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(slot.fence);
    slot.fence = nullptr;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    const auto* start = static_cast<const std::uint8_t*>(glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, slot.bytes, GL_MAP_READ_BIT));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!start) throw RenderException("cannot read the frame back (mapping its buffer failed)");
    _mapped = _oldest;
    _oldest = (_oldest + 1) % kInFlight;
    --_reading;
    _handed.picture = slot.layout;
    for (std::size_t plane = 0; plane < 3; ++plane) _handed.picture.planes[plane] = start + slot.offsets[plane];
    _handed.stamp = slot.stamp;
    return &_handed;
}

void FrameReadback::GiveBack() {
    if (_mapped < 0) return;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, _slots[static_cast<std::size_t>(_mapped)].buffer);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    _mapped = -1;
}

} // namespace Zelvane::Platform::Render
