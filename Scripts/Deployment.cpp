/*
 * Fills a new engine's fetch settings with the build's defaults and lets the configuration address
 * and state be replaced together, after validation.
 */
#include "Scripts/Deployment.h"

#include "Scripts/CachedVideo.h"
#include "Scripts/Experimental/RemoteConfig.h"
#include "Scripts/VideoCaching.h"
#include "platform/core/Errors.h"
#include "remote_config/RemoteConfigClient.h"

namespace Zelvane::Calendar {

// The video strings are public and can be assigned directly; the configuration pair changes only
// through SetConfigService.
Deployment::Deployment(Platform::Engine&)
    : videoStoreUrl(CachedVideo::BuildBaseURL), videoUrl(VideoCaching::BuildVideoUrl),
      videoName(VideoCaching::BuildVideoName), _configServerUrl(Experimental::RemoteConfig::DefaultServerURL),
      _configStateId(Experimental::RemoteConfig::DefaultStateID) {}

void Deployment::SetConfigService(std::string serverUrl, std::string stateId) {
    // The client's own check, so an override is refused with the same message a fetch would fail with.
    RemoteConfig::RemoteConfigClient::CheckServerUrl(serverUrl);
    // The error quotes the rejected text, so stateId must not be moved from before this point.
    if (!Experimental::RemoteConfig::IsStateId(stateId))
        throw Platform::ArgumentException("A configuration state is a GUID of 36 lowercase hexadecimal "
                                          "characters in groups 8-4-4-4-12, not \"" +
                                              stateId + "\"",
                                          "stateId");
    // Components that have already read the old pair are not told, so an override belongs before
    // they first run.
    _configServerUrl = std::move(serverUrl);
    _configStateId = std::move(stateId);
}

} // namespace Zelvane::Calendar
