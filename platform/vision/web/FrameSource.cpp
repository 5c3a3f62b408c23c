// In the browser a camera is the page's camera; a folder of numbered images is
// read as on the desktop; video files need the desktop's decoders.
#include "platform/vision/FrameSource.h"

#include <filesystem>

#include "platform/vision/ImageFolderSource.h"
#include "platform/vision/VisionException.h"
#include "platform/vision/web/BrowserCameraSource.h"

namespace Zelvane::Platform::Vision {

bool FrameSource::IsCamera(const std::string& source) { return source.rfind("camera:", 0) == 0; }

std::unique_ptr<FrameSource> FrameSource::Open(const std::string& source, double folderFrameRate) {
    if (IsCamera(source)) return std::make_unique<BrowserCameraSource>();
    if (std::filesystem::is_directory(source))
        return std::make_unique<ImageFolderSource>(source, folderFrameRate);
    throw VisionException("Cannot read '" + source +
                          "': the browser build reads the camera and image folders only");
}

} // namespace Zelvane::Platform::Vision
