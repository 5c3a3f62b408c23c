/*
 * Opens a source upright and, for a non-zero rotation, hands it to a wrapping source, so callers
 * use both through one interface.
 */
#include "platform/vision/FrameSource.h"

#include "platform/vision/RotatedSource.h"
#include "platform/vision/UprightSource.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

std::unique_ptr<FrameSource> FrameSource::Open(const std::string& source, const SourceSettings& settings) {
    // Tested before anything is opened: -90 and 360 both divide by 90, so the range checks are
    // what refuse them.
    if (settings.rotation % 90 != 0 || settings.rotation < 0 || settings.rotation >= 360)
        throw VisionException("Bad rotation " + std::to_string(settings.rotation) +
                              ": the frames turn by 0, 90, 180 or 270 degrees");
    std::unique_ptr<FrameSource> upright = OpenUprightSource(source, settings.folderFrameRate);
    if (settings.rotation == 0) return upright;
    return std::make_unique<RotatedSource>(std::move(upright), settings.rotation);
}

} // namespace Zelvane::Platform::Vision
