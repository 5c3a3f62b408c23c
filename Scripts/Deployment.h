#pragma once
// Where the app fetches from, for one engine: the build's defaults (in
// CachedVideo.h, VideoCaching.h and Experimental/RemoteConfig.h) unless the
// session that starts the app gives others. Components read them from their
// engine when they first run, so two engines in one process never share them.

#include <string>

#include "platform/core/Engine.h"

namespace Zelvane::Calendar {

class Deployment : public Platform::Service {
public:
    explicit Deployment(Platform::Engine& engine);

    // The folder CachedVideo fetches its fragments from.
    std::string videoStoreUrl;
    // The film VideoCaching fetches, and the name of its file in the data folder.
    std::string videoUrl;
    std::string videoName;

    // The configuration service's base address and the configuration state.
    const std::string& configServerUrl() const { return _configServerUrl; }
    const std::string& configStateId() const { return _configStateId; }
    // Both are checked before anything changes: an address that is not absolute fails
    // with InvalidOperationException "Bad url: ...", a state that is no configuration
    // state (RemoteConfig::IsStateId) with an ArgumentException naming "stateId".
    void SetConfigService(std::string serverUrl, std::string stateId);

private:
    std::string _configServerUrl;
    std::string _configStateId;
};

} // namespace Zelvane::Calendar
