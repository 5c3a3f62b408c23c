#include "platform/vision/web/BrowserCameraSource.h"

#include <emscripten.h>
#include <opencv2/imgproc.hpp>

#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// clang-format off
EM_JS(int, ZelvaneCameraRunning, (), {
    const camera = Module.zelvaneCamera;
    return camera && camera.video && camera.video.videoWidth > 0 ? 1 : 0;
});

// The camera's newest picture as RGBA into `buffer` (of `capacity` bytes), its size into
// `size`; returns the page's count of pictures shown so far, or 0 when there is none.
EM_JS(int, ZelvaneCameraTake, (int known, unsigned char* buffer, int capacity, int* size), {
    if (HEAPU8.buffer !== wasmMemory.buffer) updateGlobalBufferAndViews(wasmMemory.buffer);
    const camera = Module.zelvaneCamera;
    if (!camera || !camera.video || camera.video.videoWidth === 0) return 0;
    const video = camera.video;
    const width = video.videoWidth, height = video.videoHeight;
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
    if (camera.shown === known) return known;
    if (width * height * 4 > capacity) return -1;
    if (!camera.canvas || camera.canvas.width !== width || camera.canvas.height !== height) {
        camera.canvas = new OffscreenCanvas(width, height);
        camera.context = camera.canvas.getContext('2d', {willReadFrequently: true});
    }
    camera.context.drawImage(video, 0, 0, width, height);
    const pixels = camera.context.getImageData(0, 0, width, height).data;
    HEAPU8.set(pixels, buffer);
    return camera.shown;
});
// clang-format on

} // namespace

bool BrowserCameraSource::Running() { return ZelvaneCameraRunning() != 0; }

BrowserCameraSource::BrowserCameraSource() {
    if (!Running()) throw VisionException("The browser camera is not running (not granted, or none found)");
}

bool BrowserCameraSource::Read(Frame& frame) {
    int size[2] = {};
    int shown = ZelvaneCameraTake(_shown, _rgba.data(), static_cast<int>(_rgba.size()), size);
    if (shown < 0) {
        _rgba.resize(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4);
        shown = ZelvaneCameraTake(_shown, _rgba.data(), static_cast<int>(_rgba.size()), size);
    }
    if (shown <= 0) throw VisionException("The browser camera stopped");
    if (shown != _shown || _index < 0) {
        _shown = shown;
        ++_index;
        const cv::Mat rgba(size[1], size[0], CV_8UC4, _rgba.data());
        cv::cvtColor(rgba, _bgr, cv::COLOR_RGBA2BGR);
        frame.image = _bgr;
        frame.timestamp = emscripten_get_now() / 1000.0;
    }
    frame.index = _index;
    return true;
}

} // namespace Zelvane::Platform::Vision
