// A video's picture into a texture: in the browser straight from the page's
// <video> element, flipped on the way as the desktop's bytes are, so the
// texture's v = 0 is the picture's bottom row either way.
#include <emscripten.h>

#include "platform/render/GlObjects.h"

namespace Zelvane::Platform::Render {

namespace {

// clang-format off
EM_JS(void, ZelvaneUploadVideo, (int texture, int element), {
    const video = Module.zelvaneVideos.all.get(element).video;
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, true);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, video);
    GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, false);
});
// clang-format on

} // namespace

void GlTexture::Upload(const VideoFrame& picture) {
    if (!picture.browserElement) return Upload(picture.width, picture.height, picture.rgba.data());
    Make();
    ZelvaneUploadVideo(static_cast<int>(_id), picture.browserElement);
    _width = picture.width;
    _height = picture.height;
}

} // namespace Zelvane::Platform::Render
