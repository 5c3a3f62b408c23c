/*
 * Starts caching and playback together, then watches on each update for the first cached file and
 * steps in at most once.
 */
#include "app/content/PlayFragmentsWhenPlaced.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

void PlayFragmentsWhenPlaced::Start() {
    _video = gameObject().GetComponent<Calendar::CachedVideo>();
    if (!_video) return;
    _caching.emplace(_video->CacheVideo());
    _video->OnFound();
}

void PlayFragmentsWhenPlaced::Update() {
    if (_firstFragmentSeen || !_video || _video->cachedFiles().empty()) return;
    // Set before the test below, so the chance is used up even when no switch is needed.
    _firstFragmentSeen = true;
    // A player with a url means the playlist has already switched, and another PlayNext would cut
    // that fragment short.
    if (_video->isPlaying() && !ShowsAFragment()) _video->PlayNext();
}

bool PlayFragmentsWhenPlaced::ShowsAFragment() const {
    return std::any_of(
        _video->_videoPlayers.begin(), _video->_videoPlayers.end(),
        [](const Platform::Ref<Platform::VideoPlayer>& player) { return player && !player->url().empty(); });
}

Platform::ComponentType PlayFragmentsWhenPlaced::Describe() {
    return Platform::ComponentTable<PlayFragmentsWhenPlaced>(
        "PlayFragmentsWhenPlaced",
        "caches the fragments and starts their rotation once the content is placed");
}

} // namespace Zelvane::App
