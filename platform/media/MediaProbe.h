#pragma once
// Whether bytes are a video a player could open: the demuxer reads them and finds a video stream.

#include <cstddef>
#include <span>
#include <string>

namespace Zelvane::Platform {

bool IsOpenableVideo(std::span<const std::byte> bytes);
// The same for a file, read from disk as the demuxer needs it.
bool IsOpenableVideoFile(const std::string& path);

} // namespace Zelvane::Platform
