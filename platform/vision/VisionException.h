#pragma once
// Failures of the camera pipeline: unreadable frame sources, bad intrinsics files,
// reference images that cannot be read. The message names the file or device.

#include "platform/core/Errors.h"

namespace Zelvane::Platform::Vision {

class VisionException : public Exception {
public:
    using Exception::Exception;
    const char* KindName() const noexcept override { return "VisionException"; }
};

// One frame of a source could not be read; the frames after it still can.
class UnreadableFrame : public VisionException {
public:
    using VisionException::VisionException;
};

} // namespace Zelvane::Platform::Vision
