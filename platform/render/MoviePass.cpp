// The full-screen movie, over everything while it plays: the background colour
// over the whole screen, the picture placed by the request's scaling mode. With
// the screen turned to a landscape orientation the picture is turned with it, as
// a phone held sideways shows it: its top towards the side the phone's top went.
#include <utility>

#include "platform/core/Engine.h"
#include "platform/media/FullScreenMoviePlayer.h"
#include "platform/media/ScreenOrientationControl.h"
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
    const ScreenOrientation orientation =
        resources.engine().GetService<ScreenOrientationControl>().orientation();
    const bool turned =
        orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
    // Laid out on the screen as the viewer holds it, then turned onto the buffer.
    if (turned) std::swap(width, height);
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
    if (!turned) {
        DrawScreenImage(resources, picture, left, bottom, right, top, {1, 1, 1, 1});
        return;
    }
    // Held landscape-left the phone's top points left of the viewer, so the picture's
    // top lies along the buffer's right edge; landscape-right, along its left edge.
    const float sign = orientation == ScreenOrientation::LandscapeLeft ? 1.0f : -1.0f;
    const auto corner = [&](float x, float y, float u, float v) {
        return Vertex{sign * y, -sign * x, 0, u, v, 1, 1, 1, 1};
    };
    const Vertex corners[4] = {corner(left, bottom, 0, 0), corner(right, bottom, 1, 0),
                               corner(right, top, 1, 1), corner(left, top, 0, 1)};
    const ShaderProgram& program = resources.UiProgram(UiPaint::Texture);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture->id());
    glUniform1i(program.Uniform("image"), 0);
    std::vector<Vertex>& vertices = resources.lists().vertices;
    vertices.clear();
    for (const int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[i]);
    resources.DrawTriangles(vertices);
}

} // namespace Zelvane::Platform::Render
