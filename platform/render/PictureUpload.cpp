// A video's picture into a texture: on the desktop its decoded bytes.
#include "platform/render/GlObjects.h"

namespace Zelvane::Platform::Render {

void GlTexture::Upload(const VideoFrame& picture) {
    Upload(picture.width, picture.height, picture.rgba.data());
}

} // namespace Zelvane::Platform::Render
