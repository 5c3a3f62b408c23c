// WebGL2 maps no buffer for reading: the bytes are copied out instead.
#include "platform/render/PixelBufferMapping.h"

#include <GLES3/gl3.h>

extern "C" void glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, void* data);

namespace Zelvane::Platform::Render {

const std::uint8_t* MapPixelBuffer(GLsizeiptr bytes, std::vector<std::uint8_t>& copy) {
    copy.resize(static_cast<std::size_t>(bytes));
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, bytes, copy.data());
    return copy.data();
}

void UnmapPixelBuffer() {}

} // namespace Zelvane::Platform::Render
