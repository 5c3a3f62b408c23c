/*
 * Reads live frames from a V4L2 device, numbering them from zero and stamping each with the
 * seconds since the device was opened; Read either fills the frame or throws, and does not report
 * an end.
 */
#include "platform/vision/CameraDeviceSource.h"

#include <filesystem>

#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

CameraDeviceSource::CameraDeviceSource(const std::string& device) : _device(device) {
    if (!std::filesystem::exists(device)) throw VisionException("Camera device '" + device + "' not found");
    if (!_capture.open(device, cv::CAP_V4L2))
        throw VisionException("Cannot open camera device '" + device +
                              "' (busy, or not a video capture device)");
    _start = std::chrono::steady_clock::now();
}

bool CameraDeviceSource::Read(Frame& frame) {
    if (!_capture.read(frame.image) || frame.image.empty())
        throw VisionException("Camera device '" + _device + "' stopped delivering frames");
    frame.index = _index++;
    // Taken after the read returns, so time spent waiting for the camera is included.
    frame.timestamp = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    return true;
}

} // namespace Zelvane::Platform::Vision
