#pragma once
// Whether bytes from outside (a download) are a whole video a player can show, before
// they are kept: a demuxer of the MP4 family reads them, with no other file or address
// opened; every picture its index lists is there; a decoder makes the first picture;
// and its size is one VideoDecoder plays.

#include <cstddef>
#include <span>
#include <string>

namespace Zelvane::Platform {

// Why the bytes are no such video, as said of them ("has no picture a decoder can make",
// "is cut short"), or empty when they are one.
std::string WhyNotPlayable(std::span<const std::byte> bytes);
// The same for a file.
std::string WhyNotPlayableFile(const std::string& path);

} // namespace Zelvane::Platform
