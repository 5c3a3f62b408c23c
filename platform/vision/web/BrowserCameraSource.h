#pragma once
// The browser's camera as a frame source: the page asks for the rear camera
// (getUserMedia, after the user's gesture), plays it in a <video> element and
// copies each picture out as it comes (page.js); each Read takes the newest
// copy. A live camera waits for nobody:
// when no newer picture has come since the last Read, the same frame is handed
// again, with the same index, and nothing new is there to track.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform::Vision {

class BrowserCameraSource : public FrameSource {
public:
    // Throws VisionException when the page has no camera running (none granted, none found).
    BrowserCameraSource();
    bool Read(Frame& frame) override;
    std::string Describe() const override { return "browser camera"; }

    // Whether the page has a camera running now.
    static bool Running();

private:
    std::vector<std::uint8_t> _rgba;
    cv::Mat _bgr;
    long _index = -1;
    int _shown = 0; // the page's count of the picture taken last
};

} // namespace Zelvane::Platform::Vision
