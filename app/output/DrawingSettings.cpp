#include "app/output/DrawingSettings.h"

#include <map>
#include <memory>

#include <opencv2/imgproc.hpp>

#include "Materials/OcclusionMaskShader/DissolveShader.h"
#include "platform/vision/CameraTrackingBackend.h"

namespace Zelvane::App {

namespace {

// The camera's frame as the renderer takes it, converted into buffers kept between frames.
class CameraPicture {
public:
    explicit CameraPicture(const Platform::Vision::CameraTrackingBackend& camera) : _camera(camera) {}

    const Platform::Render::Image* Current() {
        const cv::Mat& frame = _camera.lastFrame().image;
        if (frame.empty()) return nullptr;
        cv::cvtColor(frame, _rgba, frame.channels() == 1 ? cv::COLOR_GRAY2RGBA : cv::COLOR_BGR2RGBA);
        _image.width = _rgba.cols;
        _image.height = _rgba.rows;
        _image.rgba.assign(_rgba.data, _rgba.data + _rgba.total() * 4);
        return &_image;
    }

private:
    const Platform::Vision::CameraTrackingBackend& _camera;
    cv::Mat _rgba;
    Platform::Render::Image _image;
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
    if (camera) {
        settings.cameraFrame = [picture = std::make_shared<CameraPicture>(*camera)] {
            return picture->Current();
        };
        const Platform::Vision::CameraIntrinsics& lens = camera->tracker().intrinsics();
        settings.cameraLens =
            Platform::Render::CameraLens{static_cast<float>(lens.fx), static_cast<float>(lens.fy),
                                         static_cast<float>(lens.cx), static_cast<float>(lens.cy)};
    }
    return settings;
}

Platform::Render::ShaderLibrary AppShaders() {
    Platform::Render::ShaderLibrary shaders;
    OcclusionMask::AddDissolveShader(shaders);
    return shaders;
}

} // namespace Zelvane::App
