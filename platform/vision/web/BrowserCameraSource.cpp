#include "platform/vision/web/BrowserCameraSource.h"

#include <emscripten.h>
#include <opencv2/imgproc.hpp>

#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// clang-format off
EM_JS(int, ZelvaneCameraRunning, (), {
    const camera = Module.zelvaneCamera;
    return camera && camera.pixels ? 1 : 0;
});

// The camera's newest picture as RGBA into `buffer` (of `capacity` bytes), its size into
// `size`; returns the page's count of pictures so far (unchanged: nothing was copied), 0
// when there is none, -1 when the buffer is too small.
EM_JS(int, ZelvaneCameraTake, (int known, unsigned char* buffer, int capacity, int* size), {
    if (HEAPU8.buffer !== wasmMemory.buffer) updateGlobalBufferAndViews(wasmMemory.buffer);
    const camera = Module.zelvaneCamera;
    if (!camera || !camera.pixels) return 0;
    HEAP32[size >> 2] = camera.width;
    HEAP32[(size >> 2) + 1] = camera.height;
    if (camera.shown === known) return known;
    if (camera.pixels.length > capacity) return -1;
    HEAPU8.set(camera.pixels, buffer);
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
