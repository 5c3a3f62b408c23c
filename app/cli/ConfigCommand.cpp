#include "app/cli/ConfigCommand.h"

#include <optional>
#include <string>
#include <vector>

#include "Scripts/Experimental/RemoteConfig.h"
#include "app/cli/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

const char* const kConfigUsage = R"(Usage: zelvane config [options]

Asks the remote configuration service for one configuration state, exactly as
the app does at start-up (time-out 700 ms), and prints its properties in the
service's order, one `name = value` line each. When the app would get nothing,
prints the line the app logs ("Timeout!" or "Unknown error: ...").

Options:
  --url URL    the service's base address (default: the app's deployment)
  --state ID   the configuration state, a GUID in lowercase hexadecimal
               (default: the app's deployment)
  -h, --help   show this help

Exit codes: 0 the configuration arrived; 1 it did not (the logged line on
stderr); 2 bad options.
)";

namespace {

// The app's deployment settings are process-wide; the command puts them back as it found them.
class DeploymentOverride {
public:
    DeploymentOverride(const std::optional<std::string>& url, const std::optional<std::string>& state)
        : _saved(Experimental::RemoteConfig::CurrentDeployment()) {
        Experimental::RemoteConfig::SetDeployment(url.value_or(_saved.serverUrl),
                                                  state.value_or(_saved.stateId));
    }
    ~DeploymentOverride() { Experimental::RemoteConfig::SetDeployment(_saved.serverUrl, _saved.stateId); }
    DeploymentOverride(const DeploymentOverride&) = delete;
    DeploymentOverride& operator=(const DeploymentOverride&) = delete;

private:
    Experimental::RemoteConfig::Deployment _saved;
};

} // namespace

int ConfigCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::optional<DeploymentOverride> deployment;
    try {
        const CommandLine line(arguments, {"--url", "--state"}, {"--help", "-h"});
        if (line.Has("--help") || line.Has("-h")) {
            out << kConfigUsage;
            return 0;
        }
        if (!line.positional().empty())
            throw UsageError("unexpected argument '" + line.positional().front() + "'");
        deployment.emplace(line.Value("--url"), line.Value("--state"));
    } catch (const UsageError& error) {
        err << "zelvane config: " << error.what() << "\n\n" << kConfigUsage;
        return 2;
    } catch (const Platform::Exception& error) {
        // A malformed --url ("Bad url: ...") or --state.
        err << "zelvane config: " << error.what() << "\n\n" << kConfigUsage;
        return 2;
    }

    // The component runs where the app has it: on a scene object, logging to the engine log.
    Platform::Engine engine;
    engine.log().setEchoToStderr(false);
    std::vector<std::string> logged;
    engine.log().lineWritten.Subscribe(
        [&logged](const Platform::LogEntry& entry) { logged.push_back(entry.message); });
    auto& remoteConfig =
        engine.scene().CreateObject("RemoteConfig").AddComponent<Experimental::RemoteConfig>();

    const auto configuration = remoteConfig.GetConfig();
    if (!configuration) {
        for (const std::string& message : logged) err << message << "\n";
        return 1;
    }
    for (const auto& property : configuration->Properties())
        out << property.Name << " = " << property.Value << "\n";
    return 0;
}

} // namespace Zelvane::App
