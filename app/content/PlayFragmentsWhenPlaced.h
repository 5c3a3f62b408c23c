#pragma once
// Authored glue on a picture's content: once the content is placed, cache its
// fragments and start their rotation; the content is removed when the picture
// is lost, which ends both.
//
// The rotation's first switch finds the playlist still empty on a fresh install
// (the downloads have only begun), so the glue switches to the first fragment
// itself as soon as it is in the cache, while the page is in view; from then on
// the playlist keeps its own 8-second turns.

#include <optional>

#include "Scripts/CachedVideo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tasks/AsyncTask.h"

namespace Zelvane::App {

class PlayFragmentsWhenPlaced : public Platform::Component {
public:
    static Platform::ComponentType Describe();

protected:
    void Start() override;
    void Update() override;

private:
    // True once any surface shows a fragment: the playlist has switched, by us or by its timer.
    bool ShowsAFragment() const;

    Platform::Ref<Calendar::CachedVideo> _video;
    std::optional<Platform::AsyncTask<>> _caching;
    bool _firstFragmentSeen = false;
};

} // namespace Zelvane::App
