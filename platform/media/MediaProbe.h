#pragma once
// Whether bytes are a video a player could open: the demuxer reads them and finds a video stream.

#include <cstddef>
#include <span>

namespace Zelvane::Platform {

bool IsOpenableVideo(std::span<const std::byte> bytes);

} // namespace Zelvane::Platform
