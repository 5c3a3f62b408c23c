#pragma once
// Authored glue on a picture's content: once the content is placed, cache its
// fragments and start their rotation; the content is removed when the picture
// is lost, which ends both.

#include <optional>

#include "Scripts/CachedVideo.h"
#include "platform/core/Component.h"
#include "platform/tasks/AsyncTask.h"

namespace Zelvane::App {

class PlayFragmentsWhenPlaced : public Platform::Component {
public:
    static Platform::ComponentType Describe();

protected:
    void Start() override;

private:
    std::optional<Platform::AsyncTask<>> _caching;
};

} // namespace Zelvane::App
