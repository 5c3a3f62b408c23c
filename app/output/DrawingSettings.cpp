#include "app/output/DrawingSettings.h"

#include <map>
#include <memory>

#include <opencv2/core.hpp>

#include "Materials/OcclusionMaskShader/DissolveShader.h"
#include "platform/vision/CameraTrackingBackend.h"

namespace Zelvane::App {

namespace {

// The camera's newest frame as the renderer takes it: its rows as the camera left them, not converted
// or copied here (the renderer uploads each frame once and reads blue-first or grey pixels as they are).
class CameraPicture {
public:
    explicit CameraPicture(const Platform::Vision::CameraTrackingBackend& camera) : _camera(camera) {}

    const Platform::Render::CameraFrame* Current() {
        const Platform::Vision::Frame& frame = _camera.lastFrame();
        const cv::Mat& image = frame.image;
        if (image.empty() || image.depth() != CV_8U || (image.channels() != 1 && image.channels() != 3))
            return nullptr;
        _frame.rows = {image.cols, image.rows, static_cast<int>(image.step[0]),
                       image.channels() == 1 ? Platform::Render::PixelRows::Layout::Grey
                                             : Platform::Render::PixelRows::Layout::Bgr,
                       image.data};
        _frame.serial = frame.index;
        return &_frame;
    }

private:
    const Platform::Vision::CameraTrackingBackend& _camera;
    Platform::Render::CameraFrame _frame;
};

} // namespace

Platform::Render::RenderSettings DrawingSettings(const ContentPack& pack, float fieldOfView,
                                                 const Platform::Vision::CameraTrackingBackend* camera) {
    Platform::Render::RenderSettings settings;
    settings.fieldOfView = fieldOfView;
    std::map<std::string, Platform::Render::PageArt> pages;
    for (const auto& target : pack.targets)
        if (target.Image && !target.Image->path.empty())
            pages[target.TargetName] = {target.Image->path, target.TargetSize};
    settings.pageArt = [pages](const std::string& name) -> const Platform::Render::PageArt* {
        const auto found = pages.find(name);
        return found == pages.end() ? nullptr : &found->second;
    };
    if (camera)
        settings.cameraFrame = [picture = std::make_shared<CameraPicture>(*camera)] {
            return picture->Current();
        };
    return settings;
}

Platform::Render::ShaderLibrary AppShaders() {
    Platform::Render::ShaderLibrary shaders;
    OcclusionMask::AddDissolveShader(shaders);
    return shaders;
}

} // namespace Zelvane::App
