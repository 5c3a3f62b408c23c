/*
 * Gathers what the renderer draws with: the field of view, page pictures found by target name and,
 * given a camera, its picture, lens and, if asked for, page outlines. Picture and outlines are
 * functions, so each call gives the camera's current state. They share ownership of small helpers
 * that only refer to the backend, so the camera must outlive the settings.
 */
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

    // The result points to this object's own record, which the next call overwrites, and the
    // pixels stay in the camera's memory.
    const Platform::Render::CameraFrame* Current() {
        const Platform::Vision::Frame& frame = _camera.lastFrame();
        const cv::Mat& image = frame.image;
        // Null means no picture to draw. Only 8-bit images with one or three channels fit the two
        // layouts below.
        if (image.empty() || image.depth() != CV_8U || (image.channels() != 1 && image.channels() != 3))
            return nullptr;
        // step[0] is the length of a row in bytes, padding included: a row of 640 blue-first
        // pixels takes at least 1920.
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

// The pages the camera's tracker sees now, as outlines to draw; kept between frames.
class CameraOutlines {
public:
    explicit CameraOutlines(const Platform::Vision::CameraTrackingBackend& camera) : _camera(camera) {}

    const std::vector<Platform::Render::PageOutline>& Current() {
        std::size_t count = 0;
        for (const Platform::Vision::TrackedPicture& picture : _camera.tracker().pictures()) {
            if (!picture.inView) continue; // out of view, it has no outline in this frame
            // Entries are reused, so a field not set below would keep its value from an earlier
            // frame. With three kept and one page in view, the first is overwritten and the resize
            // drops the other two.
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
    // A target without an image, or whose image has no path, is left out and later looks up as
    // null. If two share a name, the later one counts.
    for (const auto& target : pack.targets)
        if (target.Image && !target.Image->path.empty())
            pages[target.TargetName] = {target.Image->path, target.TargetSize};
    // The map is captured by copy, so the pointer returned leads into this function's own map and
    // must not be kept beyond it.
    settings.pageArt = [pages](const std::string& name) -> const Platform::Render::PageArt* {
        const auto found = pages.find(name);
        return found == pages.end() ? nullptr : &found->second;
    };
    if (camera) {
        // A std::function has to be copyable; through the shared pointer its copies use one
        // CameraPicture.
        settings.cameraFrame = [picture = std::make_shared<CameraPicture>(*camera)] {
            return picture->Current();
        };
        // Read once, unlike the frame: if the tracker's lens values change later, these settings
        // keep the old ones.
        const Platform::Vision::CameraIntrinsics& lens = camera->tracker().intrinsics();
        settings.cameraLens =
            Platform::Render::CameraLens{static_cast<float>(lens.fx), static_cast<float>(lens.fy),
                                         static_cast<float>(lens.cx), static_cast<float>(lens.cy)};
        // The return type is spelled out because a lambda would otherwise return the list by
        // value, not the kept one by reference.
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
