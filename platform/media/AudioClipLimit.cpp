// What every build says of a clip too long to play (each decodes with its own AudioSamples.cpp).
#include <cstdio>

#include "platform/media/AudioSamples.h"

namespace Zelvane::Platform {

std::string ClipTooLong(const std::string& path, double longestSeconds) {
    char limit[48];
    if (longestSeconds >= 120)
        std::snprintf(limit, sizeof limit, "%g minutes", longestSeconds / 60);
    else
        std::snprintf(limit, sizeof limit, "%g s", longestSeconds);
    return path + ": lasts longer than " + limit + ", the longest clip played";
}

} // namespace Zelvane::Platform
