// The desktop's sources: camera devices (V4L2), video files and network streams (FFmpeg), folders.
#include "platform/vision/UprightSource.h"

#include <filesystem>

#include "platform/media/VideoStream.h"
#include "platform/vision/CameraDeviceSource.h"
#include "platform/vision/ImageFolderSource.h"
#include "platform/vision/VideoSource.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

bool IsCameraDevice(const std::string& source) {
    // `rfind` from position 0 can match only at the start, so this tests prefixes.
    return source.rfind("camera:", 0) == 0 || source.rfind("/dev/video", 0) == 0;
}

} // namespace

std::unique_ptr<FrameSource> OpenUprightSource(const std::string& source, double folderFrameRate) {
    if (source.rfind("camera:", 0) == 0) {
        const std::string number = source.substr(7);
        // Only one to four digits pass: "camera:0" opens /dev/video0, while "camera:", "camera:1a"
        // and "camera:12345" throw.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
            number.size() > 4)
            throw VisionException("Bad camera '" + source + "': expected camera:N");
        return std::make_unique<CameraDeviceSource>("/dev/video" + number);
    }
    // Only /dev/video paths get here as devices, since "camera:" has already returned or thrown.
    if (IsCameraDevice(source)) return std::make_unique<CameraDeviceSource>(source);
    // The address test comes first so that a network address is never looked up on disk.
    if (!VideoStream::IsNetworkAddress(source) && std::filesystem::is_directory(source))
        return std::make_unique<ImageFolderSource>(source, folderFrameRate);
    // A path that doesn't exist also ends here, and VideoSource's constructor throws for it.
    return std::make_unique<VideoSource>(source);
}

bool FrameSource::IsLive(const std::string& source) {
    return IsCameraDevice(source) || VideoStream::IsNetworkAddress(source);
}

} // namespace Zelvane::Platform::Vision
