/*
 * Builds a configuration client from the engine's Deployment, HttpService and WallClock for each
 * request and waits for the reply. Failures of the request itself end as one log line and a null
 * result, so callers must test what they get.
 */
#include "Scripts/Experimental/RemoteConfig.h"

#include <exception>

#include "Scripts/Deployment.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/WallClock.h"
#include "platform/net/HttpService.h"
#include "remote_config/DefaultHttpClient.h"
#include "remote_config/RemoteConfigClient.h"

namespace Experimental {

using Zelvane::RemoteConfig::Configuration;

namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

// The length of 36 is 32 digits plus four dashes. The dash positions follow from the groups
// 8-4-4-4-12: the first is at 8, and each group of four moves the next one on by five, to 13, 18
// and 23.
bool RemoteConfig::IsStateId(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !IsLowerHex(text[i])) return false;
    }
    return true;
}

std::shared_ptr<const Configuration> RemoteConfig::GetConfig() {
    const auto& deployment = engine().GetService<Zelvane::Calendar::Deployment>();
    // Outside the guard: a malformed address is a build fault, not a bad reply.
    const Zelvane::Platform::WallClock& clock = engine().GetService<Zelvane::Platform::WallClock>();
    const Zelvane::RemoteConfig::RemoteConfigClient client(
        deployment.configServerUrl(),
        std::make_shared<Zelvane::RemoteConfig::DefaultHttpClient>(
            engine().GetService<Zelvane::Platform::HttpService>(), [&clock] { return clock.Now(); }));
    try {
        // The client is local to this call, so the configuration is returned as an object of its
        // own that the caller shares.
        return std::make_shared<const Configuration>(
            client.GetConfiguration(deployment.configStateId(), Timeout));
    } catch (const Zelvane::Platform::OperationCanceledException&) {
        engine().log().Info("Timeout!", this);
    } catch (const std::exception& error) {
        engine().log().Info(std::string("Unknown error: ") + error.what(), this);
    }
    return nullptr;
}

Zelvane::Platform::ComponentType RemoteConfig::Describe() {
    return Zelvane::Platform::ComponentTable<RemoteConfig>("RemoteConfig",
                                                           "asks the remote configuration service");
}

} // namespace Experimental
