// The full-screen movie, over everything while it plays: the background colour
// over the whole screen, the picture placed by the request's scaling mode.
#include "platform/core/Engine.h"
#include "platform/media/FullScreenMoviePlayer.h"
#include "platform/render/RenderResources.h"

namespace Zelvane::Platform::Render {

void DrawMovie(RenderResources& resources, int width, int height) {
    const auto& player = resources.engine().GetService<FullScreenMoviePlayer>();
    if (!player.lastRequest()) return;
    const MovieRequest& request = *player.lastRequest();
    const std::string path = FullScreenMoviePlayer::FileOf(request.address);
    const double seconds = resources.engine().time().time - player.startedAt();
    const GlTexture* picture = resources.MovieTexture(path, seconds);
    if (!picture) return; // over, or unreadable
    glDisable(GL_DEPTH_TEST);
    DrawScreenImage(resources, nullptr, -1, -1, 1, 1,
                    {request.background.r, request.background.g, request.background.b, 1});
    float left = -1, bottom = -1, right = 1, top = 1;
    if (request.scalingMode == MovieScalingMode::AspectFit ||
        request.scalingMode == MovieScalingMode::AspectFill)
        FitBox(picture->width(), picture->height(), width, height,
               request.scalingMode == MovieScalingMode::AspectFill, left, bottom, right, top);
    else if (request.scalingMode == MovieScalingMode::None) {
        right = static_cast<float>(picture->width()) / static_cast<float>(width);
        top = static_cast<float>(picture->height()) / static_cast<float>(height);
        left = -right, bottom = -top;
    }
    DrawScreenImage(resources, picture, left, bottom, right, top, {1, 1, 1, 1});
}

} // namespace Zelvane::Platform::Render
