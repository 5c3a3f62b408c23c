#pragma once
// The bytes of the bound pixel-pack buffer, for the CPU to read: mapped where
// OpenGL ES maps buffers (PixelBufferMapping.cpp), copied out where WebGL2 only
// copies (web/PixelBufferMapping.cpp). Valid until UnmapPixelBuffer.

#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

namespace Zelvane::Platform::Render {

// The first `bytes` of the buffer bound to GL_PIXEL_PACK_BUFFER; null when they cannot be had.
// `copy` is room a backend that copies may use, kept by the caller between reads.
const std::uint8_t* MapPixelBuffer(GLsizeiptr bytes, std::vector<std::uint8_t>& copy);
// Gives the bound buffer back.
void UnmapPixelBuffer();

} // namespace Zelvane::Platform::Render
