#pragma once
// How the app's frames are drawn, for every output that draws them (a recording,
// snapshots, a live window): each tracked page as its target image at its printed
// width, the camera's newest frame under the content in a camera run (with the
// pages' outlines as its tracker found them, when asked for), and the app's
// material shaders.

#include "app/content/ContentPack.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/ShaderLibrary.h"

namespace Zelvane::Platform::Vision {
class CameraTrackingBackend;
}

namespace Zelvane::App {

// `camera` (null without one) must outlive the settings; with `outlines`, the pages it sees are outlined.
Platform::Render::RenderSettings DrawingSettings(const ContentPack& pack, float fieldOfView,
                                                 const Platform::Vision::CameraTrackingBackend* camera,
                                                 bool outlines = false);
Platform::Render::ShaderLibrary AppShaders();

} // namespace Zelvane::App
