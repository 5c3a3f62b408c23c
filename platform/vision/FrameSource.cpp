/*
 * Picks the kind of source from its name, testing the camera forms before asking the file system.
 */
#include "platform/vision/FrameSource.h"

#include <filesystem>

#include "platform/vision/CameraDeviceSource.h"
#include "platform/vision/ImageFolderSource.h"
#include "platform/vision/VideoFileSource.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

bool FrameSource::IsCamera(const std::string& source) {
    // Searching backwards from position 0 can match only at the start, so these are prefix tests.
    return source.rfind("camera:", 0) == 0 || source.rfind("/dev/video", 0) == 0;
}

std::unique_ptr<FrameSource> FrameSource::Open(const std::string& source, double folderFrameRate) {
    if (source.rfind("camera:", 0) == 0) {
        const std::string number = source.substr(7);
        // One to four digits: "camera:0" opens /dev/video0, while "camera:", "camera:-1" and
        // "camera:12345" throw.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
            number.size() > 4)
            throw VisionException("Bad camera '" + source + "': expected camera:N");
        return std::make_unique<CameraDeviceSource>("/dev/video" + number);
    }
    if (source.rfind("/dev/video", 0) == 0) return std::make_unique<CameraDeviceSource>(source);
    if (std::filesystem::is_directory(source))
        return std::make_unique<ImageFolderSource>(source, folderFrameRate);
    // A path that does not exist also ends up here, so its failure is left to the video source.
    return std::make_unique<VideoFileSource>(source);
}

} // namespace Zelvane::Platform::Vision
