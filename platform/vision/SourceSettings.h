#pragma once
// How a frame source is opened; plain numbers, so code that only chooses settings needs no OpenCV.

namespace Zelvane::Platform::Vision {

struct SourceSettings {
    double folderFrameRate = 30; // frames per second of a folder of images
    int rotation = 0;            // degrees clockwise the frames are turned: 0, 90, 180 or 270
};

} // namespace Zelvane::Platform::Vision
