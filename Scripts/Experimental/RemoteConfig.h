#pragma once
// The app's door to the remote configuration service. The onboarding pager
// calls GetConfig once at start-up, on the main thread, which waits for the
// reply for at most Timeout on the engine's WallClock. The service and the state
// are the engine's Deployment's (Scripts/Deployment.h).

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "remote_config/Configuration.h"

namespace Experimental {

class RemoteConfig : public Zelvane::Platform::Component {
public:
    static Zelvane::Platform::ComponentType Describe();
    // The deployment: the service's base address (absolute https URL, scheme and
    // host, no trailing slash) and the configuration state (a GUID in lowercase
    // hexadecimal, groups 8-4-4-4-12). Neither is a secret.
    static constexpr std::string_view DefaultServerURL = "https://config.zelvane.example";
    static constexpr std::string_view DefaultStateID = "5c1f0b7e-3a9d-4e62-8f4b-2d7a91c6e038";
    static constexpr std::chrono::milliseconds Timeout{700};

    // Whether `text` is a configuration state of the form above.
    static bool IsStateId(std::string_view text);

    // The configuration, or null after one information line in the engine log:
    // "Timeout!" when no reply came in time, "Unknown error: " + the message for
    // any other failure. Only a malformed server address fails the caller
    // (InvalidOperationException "Bad url: ...").
    std::shared_ptr<const Zelvane::RemoteConfig::Configuration> GetConfig();
};

} // namespace Experimental
