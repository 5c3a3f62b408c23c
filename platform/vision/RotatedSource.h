#pragma once

#include <memory>

#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform::Vision {

// Another source's frames turned clockwise by a quarter turn or more: a camera
// mounted on its side (a phone's landscape sensor) seen upright.
class RotatedSource : public FrameSource {
public:
    // `degrees` is 90, 180 or 270.
    RotatedSource(std::unique_ptr<FrameSource> source, int degrees);

    bool Read(Frame& frame) override;
    std::string Describe() const override { return _source->Describe(); }
    std::optional<long> FrameCount() const override { return _source->FrameCount(); }
    std::optional<double> FrameRate() const override { return _source->FrameRate(); }

private:
    std::unique_ptr<FrameSource> _source;
    int _turn; // cv::RotateFlags
    Frame _upright;
};

} // namespace Zelvane::Platform::Vision
