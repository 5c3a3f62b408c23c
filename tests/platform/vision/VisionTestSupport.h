/*
 * Gives the tests one fixed list of pictures, a library built from it, and a source that hands out
 * prepared frames with computed timestamps, so no camera or real clock is involved.
 */
#pragma once
// Shared pieces of the vision tests: the demo pack's pictures and a frame source fed from memory.

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "platform/vision/FrameSource.h"
#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::Platform::Vision::Testing {

struct DemoPicture {
    std::string name;
    std::filesystem::path file;
};

inline std::filesystem::path DemoImages() {
    return std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo/images";
}

// The order matters: tests pick pictures by index, so [3] has to stay the tower.
inline std::vector<DemoPicture> DemoPictures() {
    return {{"page-01-embankment", DemoImages() / "embankment.png"},
            {"page-02-bridge", DemoImages() / "bridge.png"},
            {"page-03-market", DemoImages() / "market.png"},
            {"page-04-tower", DemoImages() / "tower.png"}};
}

inline std::shared_ptr<ReferenceLibrary> DemoLibrary() {
    std::vector<ReferenceSource> sources;
    for (const DemoPicture& picture : DemoPictures()) sources.push_back({picture.name, picture.file, 0.30f});
    // No cache path is given, so the features are built in memory and no earlier run's file can
    // affect a test.
    return ReferenceLibrary::Load(sources, std::nullopt);
}

class MemoryFrameSource : public FrameSource {
public:
    MemoryFrameSource(std::vector<cv::Mat> frames, double frameRate)
        : _frames(std::move(frames)), _rate(frameRate) {}
    bool Read(Frame& frame) override {
        if (_next >= _frames.size()) return false;
        // Assigning a cv::Mat shares its pixels, so a reader that draws into the frame also
        // changes the stored one.
        frame.image = _frames[_next];
        frame.index = long(_next);
        // Frame 0 is at 0 s and, at 30 a second, frame 6 at 0.2 s.
        frame.timestamp = _next / _rate;
        ++_next;
        return true;
    }
    std::string Describe() const override { return "memory"; }

private:
    std::vector<cv::Mat> _frames;
    double _rate;
    std::size_t _next = 0;
};

} // namespace Zelvane::Platform::Vision::Testing
