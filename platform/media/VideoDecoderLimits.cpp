// The largest video played, the same for every build (each has its own VideoDecoder.cpp).
#include <cstdio>

#include "platform/media/VideoDecoder.h"

namespace Zelvane::Platform {

std::string VideoDecoder::WhyTooLarge(int width, int height) {
    if (width <= kLargestSide && height <= kLargestSide && std::int64_t{width} * height <= kLargestPixels)
        return {};
    char limit[64];
    std::snprintf(limit, sizeof limit, "%d pixels a side, %.1f megapixels", kLargestSide,
                  static_cast<double>(kLargestPixels) / 1e6);
    return "is " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than a video may be (" + limit + ")";
}

} // namespace Zelvane::Platform
