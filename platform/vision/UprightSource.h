#pragma once
// The sources each build opens, before FrameSource::Open turns their frames: the
// desktop's cameras, videos, streams and folders (UprightSource.cpp), the
// browser's camera and folders (web/UprightSource.cpp).

#include <memory>
#include <string>

#include "platform/vision/FrameSource.h"

namespace Zelvane::Platform::Vision {

std::unique_ptr<FrameSource> OpenUprightSource(const std::string& source, double folderFrameRate);

} // namespace Zelvane::Platform::Vision
