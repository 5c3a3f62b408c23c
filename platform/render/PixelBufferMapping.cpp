/*
 * Maps the bound pixel-pack buffer for reading; the copy vector stays untouched, as the pointer
 * leads into the mapping itself.
 */
#include "platform/render/PixelBufferMapping.h"

namespace Zelvane::Platform::Render {

const std::uint8_t* MapPixelBuffer(GLsizeiptr bytes, std::vector<std::uint8_t>&) {
    return static_cast<const std::uint8_t*>(
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT));
}

void UnmapPixelBuffer() { glUnmapBuffer(GL_PIXEL_PACK_BUFFER); }

} // namespace Zelvane::Platform::Render
