/*
 * Turns scenario text into a list of steps and plays such a list to its end. Parse reads every
 * line before it returns, so a bad line stops the scenario before any step runs; Run leaves the
 * stepping to a ScenarioPlayer.
 */
#include "app/scenario/ScenarioRunner.h"

#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioPlayer.h"
#include "app/session/AppSession.h"
#include "app/support/TextFile.h"

namespace Zelvane::App {

std::vector<ScenarioStep> ScenarioRunner::Parse(const std::string& text, const std::string& file,
                                                const ScenarioParseState& initial,
                                                const ScenarioCommands& commands) {
    // One copy serves all lines, so what a command records while parsing is there for the lines
    // after it.
    ScenarioParseState state = initial;
    std::vector<ScenarioStep> steps;
    for (const ScenarioLine& line : ReadScenarioLines(text, file))
        steps.push_back(commands.Parse(line, state));
    return steps;
}

std::vector<ScenarioStep> ScenarioRunner::ParseFile(const std::string& path,
                                                    const ScenarioParseState& initial) {
    std::string text;
    try {
        text = ReadTextFile(path);
    } catch (const TextFileError& error) {
        throw ScenarioError(path, 0, "cannot be read (" + error.reason() + ")");
    }
    return Parse(text, path, initial);
}

void ScenarioRunner::Run(const std::vector<ScenarioStep>& steps, AppSession& session) {
    ScenarioPlayer player(steps);
    while (player.Step(session)) {
    }
}

} // namespace Zelvane::App
