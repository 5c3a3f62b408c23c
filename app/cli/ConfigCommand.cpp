/*
 * Asks the configuration service once, outside the app's scenes, and prints either the properties
 * or what was logged. Config only collects the two options; AskConfiguration builds an engine of
 * its own, sets its clock and deployment, and puts a RemoteConfig component in its scene to do the
 * asking. The log is captured before the request, since it holds the only explanation printed when
 * no configuration comes back.
 */
#include "app/cli/ConfigCommand.h"

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Scripts/Deployment.h"
#include "Scripts/Experimental/RemoteConfig.h"
#include "app/cli/CommandLine.h"
#include "app/session/AppSession.h"
#include "app/timeline/TextEscapes.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

namespace {

class Config final : public Command {
public:
    std::vector<std::string> path() const override { return {"config"}; }
    std::string summary() const override {
        return "ask the remote configuration service, print its properties";
    }

    void Define(CLI::App& app) override {
        app.description("Asks the remote configuration service for one configuration state, exactly as\n"
                        "the app does at start-up (time-out 700 ms), and prints its properties in the\n"
                        "service's order, one `name = value` line each. When the app would get nothing,\n"
                        "prints the line the app logs (\"Timeout!\" or \"Unknown error: ...\").");
        app.add_option("--url", _url, "the service's base address (default: the app's deployment)")
            ->type_name("URL");
        app.add_option("--state", _state,
                       "the configuration state, a GUID in lowercase hexadecimal\n"
                       "(default: the app's deployment)")
            ->type_name("ID");
        app.footer("Exit codes: 0 the configuration arrived; 1 it did not (the logged line on\n"
                   "stderr); 2 bad options.");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        return AskConfiguration(_url, _state, out, err, {});
    }

private:
    // Left empty when the option is not given, so that the default is taken later from the
    // engine's deployment and not repeated here.
    std::optional<std::string> _url;
    std::optional<std::string> _state;
};

} // namespace

int AskConfiguration(const std::optional<std::string>& url, const std::optional<std::string>& state,
                     std::ostream& out, std::ostream& err,
                     std::function<Platform::WallClock::TimePoint()> clock) {
    // The component runs where the app has it: on a scene object, logging to the engine log.
    Platform::Engine engine;
    // Set before the request, so that its time-out is measured on this clock from the start.
    engine.GetService<Platform::WallClock>().SetSource(std::move(clock));
    auto& deployment = engine.GetService<Calendar::Deployment>();
    try {
        // Checked as `zelvane run` checks --config-url, in the same words.
        if (url) CheckServiceUrl(*url);
        // Each value falls back on its own: with --state alone, the address stays the
        // deployment's.
        deployment.SetConfigService(url.value_or(deployment.configServerUrl()),
                                    state.value_or(deployment.configStateId()));
    } catch (const Platform::Exception& error) {
        // A malformed --url ("Bad url: ...") or --state.
        throw UsageError(error.what());
    }

    // With the echo left on, stderr could carry the raw message beside the escaped one printed
    // below.
    engine.log().setEchoToStderr(false);
    std::vector<std::string> logged;
    // Subscribed ahead of GetConfig because entries are collected as they are written; one logged
    // earlier would not be in the list.
    engine.log().lineWritten.Subscribe(
        [&logged](const Platform::LogEntry& entry) { logged.push_back(entry.message); });
    auto& remoteConfig =
        engine.scene().CreateObject("RemoteConfig").AddComponent<Experimental::RemoteConfig>();

    const auto configuration = remoteConfig.GetConfig();
    // No configuration means exit code 1 with nothing on `out`, so a script reading the properties
    // never sees log text among them.
    if (!configuration) {
        for (const std::string& message : logged) err << TerminalText(message) << "\n";
        return 1;
    }
    // What the service sent is shown, never acted on by the terminal.
    for (const auto& property : configuration->Properties())
        out << TerminalText(property.Name) << " = " << TerminalText(property.Value) << "\n";
    return 0;
}

std::unique_ptr<Command> MakeConfigCommand() { return std::make_unique<Config>(); }

// Arguments {"--state", "ID"} are parsed just as `zelvane config --state ID` would be.
int ConfigCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"config"}, arguments, out, err);
}

} // namespace Zelvane::App
