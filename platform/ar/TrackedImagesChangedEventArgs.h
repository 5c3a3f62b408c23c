#pragma once

#include <vector>

#include "platform/ar/TrackedImage.h"

namespace Zelvane::Platform::AR {

// One report of the tracking service: every list is present, possibly empty.
struct TrackedImagesChangedEventArgs {
    std::vector<TrackedImage*> added;
    std::vector<TrackedImage*> updated;
    std::vector<TrackedImage*> removed;
};

} // namespace Zelvane::Platform::AR
