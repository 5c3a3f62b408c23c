/*
 * Fetches the configuration with a blocking call, using one address and state pair shared by the
 * whole process. The pair starts from the defaults, and SetDeployment replaces both halves
 * together once they have passed its checks. GetConfig reads the pair when it is called, so an
 * override has to be in place before the fetch it should affect.
 */
#include "Scripts/Experimental/RemoteConfig.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "remote_config/DefaultHttpClient.h"
#include "remote_config/RemoteConfigClient.h"

namespace Experimental {

using Zelvane::RemoteConfig::Configuration;

namespace {

// Built on first use, so it does not depend on the order in which other statics are initialised.
RemoteConfig::Deployment& Settings() {
    static RemoteConfig::Deployment settings{std::string(RemoteConfig::DefaultServerURL),
                                             std::string(RemoteConfig::DefaultStateID)};
    return settings;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

const RemoteConfig::Deployment& RemoteConfig::CurrentDeployment() { return Settings(); }

// The length test comes first and keeps the indexing in range. Dashes at 8, 13, 18 and 23 leave
// runs of 8, 4, 4, 4 and 12 digits; an uppercase digit is refused.
bool RemoteConfig::IsStateId(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !IsLowerHex(text[i])) return false;
    }
    return true;
}

void RemoteConfig::SetDeployment(std::string serverUrl, std::string stateId) {
    // The client's own check, so an override is refused with the same message GetConfig would fail with.
    [[maybe_unused]] const Zelvane::RemoteConfig::RemoteConfigClient check{serverUrl};
    if (!IsStateId(stateId))
        throw Zelvane::Platform::ArgumentException("A configuration state is a GUID of 36 lowercase "
                                                   "hexadecimal characters in groups 8-4-4-4-12, not \"" +
                                                       stateId + "\"",
                                                   "stateId");
    // Reached only when both checks have passed, so a refused override leaves the earlier pair
    // untouched.
    Settings() = {std::move(serverUrl), std::move(stateId)};
}

std::shared_ptr<const Configuration> RemoteConfig::GetConfig() {
    const Deployment& deployment = Settings();
    // Outside the guard: a malformed address is a build fault, not a bad reply.
    const Zelvane::RemoteConfig::RemoteConfigClient client(
        deployment.serverUrl, std::make_shared<Zelvane::RemoteConfig::DefaultHttpClient>());
    try {
        return std::make_shared<const Configuration>(client.GetConfiguration(deployment.stateId, Timeout));
    } catch (const Zelvane::Platform::OperationCanceledException&) {
        // Cancellation has its own handler ahead of the general one, which gives a timeout its own
        // log line.
        engine().log().Info("Timeout!", this);
    } catch (const std::exception& error) {
        engine().log().Info(std::string("Unknown error: ") + error.what(), this);
    }
    return nullptr;
}

} // namespace Experimental
