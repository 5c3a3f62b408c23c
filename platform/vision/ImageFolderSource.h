#pragma once

#include <filesystem>
#include <vector>

#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform::Vision {

// The images of a folder (png, jpg, bmp) in the order of the number in their names.
class ImageFolderSource : public FrameSource {
public:
    ImageFolderSource(const std::filesystem::path& folder, double frameRate);
    bool Read(Frame& frame) override;
    std::string Describe() const override { return "image folder '" + _folder.string() + "'"; }
    std::optional<long> FrameCount() const override { return long(_files.size()); }
    std::optional<double> FrameRate() const override { return _frameRate; }

private:
    std::filesystem::path _folder;
    std::vector<std::filesystem::path> _files;
    double _frameRate;
    std::size_t _next = 0;
};

} // namespace Zelvane::Platform::Vision
