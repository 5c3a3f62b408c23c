/*
 * Queues Load once at start, after delay, when loadOnStart is set.
 */
#include "Scripts/ImageTargetControllerManager.h"

namespace Zelvane::Calendar {

void ImageTargetControllerManager::Start() {
    if (loadOnStart) Invoke([this] { Load(); }, delay);
}

} // namespace Zelvane::Calendar
