#pragma once
// Schedules the loading of the image targets. Loading itself has no body yet:
// only loadOnStart and delay are read.

#include <cstdint>
#include <vector>

#include "Scripts/CachedVideo.h"
#include "Scripts/ProgressBar/RadialProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Zelvane::Calendar {

class ImageTargetControllerManager : public Platform::Component {
public:
    // Authored.
    Platform::Ref<RadialProgress> progressBar;
    std::vector<Platform::Ref<CachedVideo>> _cachedVideos;
    bool loadOnStart = true;
    std::uint32_t maxSimultaneousTargetLoading = 1;
    float delay = 0; // seconds of scaled time before Load

    void Init() {}
    // Runs `delay` seconds after the first frame when loadOnStart is set.
    virtual void Load() {}
    void UpdateIndexes() {}

protected:
    void Start() override;
};

} // namespace Zelvane::Calendar
