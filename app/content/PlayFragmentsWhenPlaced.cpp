#include "app/content/PlayFragmentsWhenPlaced.h"

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

void PlayFragmentsWhenPlaced::Start() {
    auto* video = gameObject().GetComponent<Calendar::CachedVideo>();
    if (!video) return;
    _caching.emplace(video->CacheVideo());
    video->OnFound();
}

Platform::ComponentType PlayFragmentsWhenPlaced::Describe() {
    return Platform::ComponentTable<PlayFragmentsWhenPlaced>(
        "PlayFragmentsWhenPlaced",
        "caches the fragments and starts their rotation once the content is placed");
}

} // namespace Zelvane::App
