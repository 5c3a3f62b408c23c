// The browser's sources: the page's camera, and folders of numbered images read
// as on the desktop; video files and network streams need the desktop's decoders.
#include "platform/vision/UprightSource.h"

#include <filesystem>

#include "platform/vision/ImageFolderSource.h"
#include "platform/vision/VisionException.h"
#include "platform/vision/web/BrowserCameraSource.h"

namespace Zelvane::Platform::Vision {

std::unique_ptr<FrameSource> OpenUprightSource(const std::string& source, double folderFrameRate) {
    if (FrameSource::IsLive(source)) return std::make_unique<BrowserCameraSource>();
    if (std::filesystem::is_directory(source))
        return std::make_unique<ImageFolderSource>(source, folderFrameRate);
    throw VisionException("Cannot read '" + source +
                          "': the browser build reads the camera and folders of images only");
}

bool FrameSource::IsLive(const std::string& source) { return source.rfind("camera:", 0) == 0; }

} // namespace Zelvane::Platform::Vision
