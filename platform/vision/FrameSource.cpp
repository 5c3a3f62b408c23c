#include "platform/vision/FrameSource.h"

#include <filesystem>

#include "platform/vision/CameraDeviceSource.h"
#include "platform/vision/ImageFolderSource.h"
#include "platform/vision/VideoFileSource.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

std::unique_ptr<FrameSource> FrameSource::Open(const std::string& spec, double folderFrameRate) {
    if (spec.rfind("camera:", 0) == 0) {
        const std::string number = spec.substr(7);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 4)
            throw VisionException("Bad camera '" + spec + "': expected camera:N");
        return std::make_unique<CameraDeviceSource>("/dev/video" + number);
    }
    if (spec.rfind("/dev/video", 0) == 0) return std::make_unique<CameraDeviceSource>(spec);
    if (std::filesystem::is_directory(spec)) return std::make_unique<ImageFolderSource>(spec, folderFrameRate);
    return std::make_unique<VideoFileSource>(spec);
}

} // namespace Zelvane::Platform::Vision
