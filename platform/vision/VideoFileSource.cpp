/*
 * Opening decodes one frame ahead, and Read hands that frame out before it goes on to the capture,
 * so the check costs no frame. Timestamps come from the frame counter and the rate, not from the
 * container.
 */
#include "platform/vision/VideoFileSource.h"

#include <cmath>

#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

VideoFileSource::VideoFileSource(const std::filesystem::path& file) : _file(file) {
    if (!std::filesystem::is_regular_file(file))
        throw VisionException("Video file '" + file.string() + "' not found");
    if (!_capture.open(file.string(), cv::CAP_FFMPEG) || !_capture.read(_first) || _first.empty())
        throw VisionException("Cannot read video file '" + file.string() + "': not a video with frames");
    const double rate = _capture.get(cv::CAP_PROP_FPS);
    // A rate outside these bounds leaves the default of 30, so Read never divides by zero; at 30,
    // index 45 is stamped 1.5 seconds.
    if (std::isfinite(rate) && rate > 0 && rate < 1000) _frameRate = rate;
    const double frames = _capture.get(cv::CAP_PROP_FRAME_COUNT);
    if (std::isfinite(frames) && frames >= 1 && frames < 1e9) _frames = long(frames);
}

bool VideoFileSource::Read(Frame& frame) {
    cv::Mat image;
    if (!_first.empty()) {
        image = std::move(_first);
        _first = cv::Mat();
    } else if (!_capture.read(image) || image.empty()) {
        return false;
    }
    frame.image = image;
    frame.index = _index;
    frame.timestamp = _index / _frameRate;
    ++_index;
    return true;
}

} // namespace Zelvane::Platform::Vision
