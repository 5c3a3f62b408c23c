/*
 * Starts the CachedVideo found on the same object, caching first and then rotation, and does
 * nothing without one.
 */
#include "app/content/PlayFragmentsWhenPlaced.h"

#include "platform/core/SceneObject.h"

namespace Zelvane::App {

void PlayFragmentsWhenPlaced::Start() {
    auto* video = gameObject().GetComponent<Calendar::CachedVideo>();
    if (!video) return;
    // Held in a member so that the task object outlives this call.
    _caching.emplace(video->CacheVideo());
    video->OnFound();
}

} // namespace Zelvane::App
