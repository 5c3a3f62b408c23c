/*
 * Wraps another source and turns each picture it reads, passing index and timestamp through
 * unchanged.
 */
#include "platform/vision/RotatedSource.h"

#include <opencv2/core.hpp>

namespace Zelvane::Platform::Vision {

RotatedSource::RotatedSource(std::unique_ptr<FrameSource> source, int degrees)
    : _source(std::move(source)), _turn(degrees == 90    ? cv::ROTATE_90_CLOCKWISE
                                        : degrees == 180 ? cv::ROTATE_180
                                                         : cv::ROTATE_90_COUNTERCLOCKWISE) {}

bool RotatedSource::Read(Frame& frame) {
    // Reads into its own frame because a quarter turn swaps width and height; at the end of the
    // source, `frame` stays untouched.
    if (!_source->Read(_upright)) return false;
    cv::rotate(_upright.image, frame.image, _turn);
    frame.index = _upright.index;
    frame.timestamp = _upright.timestamp;
    return true;
}

} // namespace Zelvane::Platform::Vision
