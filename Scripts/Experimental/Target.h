#pragma once

#include <string>

#include "platform/core/Assets.h"

namespace Zelvane::Calendar::Data {

// An authoring record of one recognisable printed image.
struct Target {
    Platform::SpriteRef Image;
    std::string TargetName;
    float TargetSize = 0; // printed width in metres
};

} // namespace Zelvane::Calendar::Data
