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

// The pages the camera's tracker sees now, as outlines to draw; kept between frames.
class CameraOutlines {
public:
    explicit CameraOutlines(const Platform::Vision::CameraTrackingBackend& camera) : _camera(camera) {}

    const std::vector<Platform::Render::PageOutline>& Current() {
        std::size_t count = 0;
        for (const Platform::Vision::TrackedPicture& picture : _camera.tracker().pictures()) {
            if (!picture.inView) continue; // out of view, it has no outline in this frame
            if (count == _outlines.size()) _outlines.emplace_back();
            Platform::Render::PageOutline& outline = _outlines[count++];
            outline.name = picture.name;
            outline.state = picture.state;
            for (std::size_t c = 0; c < 4; ++c)
                outline.corners[c] = {picture.corners[c].x, picture.corners[c].y};
        }
        _outlines.resize(count);
        return _outlines;
    }

private:
    const Platform::Vision::CameraTrackingBackend& _camera;
    std::vector<Platform::Render::PageOutline> _outlines;
};

} // namespace

Platform::Render::RenderSettings DrawingSettings(const ContentPack& pack, float fieldOfView,
                                                 const Platform::Vision::CameraTrackingBackend* camera,
                                                 bool outlines) {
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
        if (outlines)
            settings.outlines = [kept = std::make_shared<CameraOutlines>(*camera)]()
                -> const std::vector<Platform::Render::PageOutline>& { return kept->Current(); };
    }
    return settings;
}

Platform::Render::ShaderLibrary AppShaders() {
    Platform::Render::ShaderLibrary shaders;
    OcclusionMask::AddDissolveShader(shaders);
    return shaders;
}

} // namespace Zelvane::App
