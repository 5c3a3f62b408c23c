#pragma once
// Draws one frame of the engine's scene, reading it and changing nothing:
//   1. the camera's view: the camera frame of a camera run, or a virtual camera
//      over a neutral table with every tracked page drawn as its target image at
//      its tracked pose and printed size;
//   2. the content: scene objects with renderers, in 3D under that camera —
//      video surfaces with their player's picture through their material's
//      shader, blend-shape meshes; then, when asked for, the pages' outlines
//      as the camera's tracker found them;
//   3. the UI of every active canvas (top-level objects with a RectTransform):
//      images, rounded images, fills, group alpha, labels and rich text;
//   4. the full-screen movie while it plays, over everything;
//   5. the canvases of an overlay scene, when one is set (a live window's help).
// Frames are drawn at the render-buffer size (the screen size times the scale
// the app set) into an offscreen target, so the context may come from EGL or a window.
//
// Axes and a tracked page's pose as platform/ar/ImagePose.h has them. The virtual
// camera looks down at the table point half a metre ahead of the session origin;
// a camera run looks through the camera at the origin, with the camera's own lens.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ar/TrackingState.h"
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Image.h"
#include "platform/render/PixelRows.h"
#include "platform/render/ShaderLibrary.h"

namespace Zelvane::Platform {
class Engine;
class Scene;
} // namespace Zelvane::Platform

namespace Zelvane::Platform::Render {

struct ReadPicture;

// How a recognised page looks: its target image and printed width in metres.
struct PageArt {
    std::string imagePath;
    float printedWidth = 0.3f;
};

// A camera run's newest frame: its pixels, and a number that changes with every new frame, so
// each is uploaded once however often it is drawn.
struct CameraFrame {
    PixelRows rows;
    long serial = 0;
};

// A pinhole camera in the pixels of its frames (pixel centres at whole numbers):
// the model the camera backend estimated the pages' poses with, so that content
// drawn through it lands where the camera saw each page.
struct CameraLens {
    float fx = 0, fy = 0, cx = 0, cy = 0;
};

// A page's outline as the camera's tracker found it in the camera frame: corners
// top-left, top-right, bottom-right, bottom-left of the picture, in the frame's pixels.
struct PageOutline {
    std::string name;
    AR::TrackingState state = AR::TrackingState::Tracking;
    std::array<Vector2, 4> corners;
};

struct RenderSettings {
    float fieldOfView = 60; // horizontal degrees of the virtual camera, and of a camera run's without a lens
    // The art of a tracked page by its reference image name; empty for a page without one.
    std::function<const PageArt*(const std::string& referenceName)> pageArt;
    // The camera's current frame in a camera run; unset (or null) for the virtual camera.
    std::function<const CameraFrame*()> cameraFrame;
    std::optional<CameraLens> cameraLens; // of the camera run's frames
    // The outlines drawn over a camera run's frame, with each page's name and state; unset for none.
    std::function<const std::vector<PageOutline>&()> outlines;
    // A scene of another engine whose canvases are drawn over the frame, laid out on
    // that engine's screen; unset (or null) for none.
    std::function<const Scene*()> overlay;
};

class FrameRenderer {
public:
    // Throws RenderException when the shaders or the fonts cannot be set up.
    FrameRenderer(Engine& engine, GraphicsContext& context, RenderSettings settings, ShaderLibrary shaders);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The screen as it is now.
    Image Render();
    // Draws the screen as it is now into the offscreen target, without reading it back.
    void Draw();
    // The pixels of the last frame drawn.
    Image Read() const;
    // A recording's frame: draws the screen now and starts reading it back as a YUV 4:2:0 picture (odd
    // sizes one pixel smaller). The read takes a few frames, so this returns the picture of a frame drawn
    // earlier once one is ready, in order, else null; it stays valid until the next call of either.
    const ReadPicture* DrawAndRead(double stamp);
    // After the last frame: the pictures still being read, oldest first, one a call; null when none is left.
    const ReadPicture* DrainPictures();
    // Shows the last frame drawn in the current context's own framebuffer of
    // `width` x `height` pixels (a window's), fitted inside it on a dark margin.
    void Present(int width, int height);

    // Pictures read from files are read again when next drawn.
    void ForgetFiles();

    // The render-buffer size of the engine's screen now.

    static std::pair<int, int> RenderSize(const Screen& screen);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform::Render
