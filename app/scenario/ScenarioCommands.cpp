/*
 * Turns a scenario line into a step by looking up its first word among the registered parsers. One
 * table holds commands that act at once, another those that let frames pass, and the usages cover
 * both. Names must be registered before Parse can find them; the standard set is filled once, on
 * first use.
 */
#include "app/scenario/ScenarioCommands.h"

#include "app/scenario/ScenarioError.h"
#include "app/support/ClosestNames.h"

namespace Zelvane::App {

void RegisterTimeCommands(ScenarioCommands& commands);
void RegisterWorldCommands(ScenarioCommands& commands);
void RegisterAppCommands(ScenarioCommands& commands);
void RegisterUserCommands(ScenarioCommands& commands);
void RegisterExpectCommands(ScenarioCommands& commands);

void ScenarioCommands::Register(std::string name, std::string usage, ScenarioCommandParser parser) {
    // Copies the name, because the next line moves it away. Registering a name again replaces its
    // entry.
    _usages[name] = std::move(usage);
    _parsers[std::move(name)] = std::move(parser);
}

void ScenarioCommands::RegisterFrames(std::string name, std::string usage, ScenarioFramesParser parser) {
    _usages[name] = std::move(usage);
    _framesParsers[std::move(name)] = std::move(parser);
}

ScenarioStep ScenarioCommands::Parse(const ScenarioLine& line, ScenarioParseState& state) const {
    const std::string& name = line.words.front();
    const auto found = _parsers.find(name);
    const auto foundFrames = _framesParsers.find(name);
    if (found == _parsers.end() && foundFrames == _framesParsers.end()) {
        std::vector<std::string> names;
        // The usages know the commands of both tables, so suggestions draw on all of them.
        for (const auto& [known, usage] : _usages) names.push_back(known);
        throw ScenarioError(line.file, line.number,
                            "unknown command '" + name + "'" + DidYouMean(name, names));
    }
    ScenarioArgs args(line);
    ScenarioStep step{line.file, line.number, {}, {}};
    // Exactly one of `run` and `frames` is set; a name in both tables would get `run`.
    if (found != _parsers.end())
        step.run = found->second(args, state);
    else
        step.frames = foundFrames->second(args, state);
    // Comes after the parser, which has by then taken the words it wants.
    args.End();
    return step;
}

const ScenarioCommands& ScenarioCommands::Standard() {
    static const ScenarioCommands commands = [] {
        ScenarioCommands made;
        RegisterTimeCommands(made);
        RegisterWorldCommands(made);
        RegisterAppCommands(made);
        RegisterUserCommands(made);
        RegisterExpectCommands(made);
        return made;
    }();
    return commands;
}

} // namespace Zelvane::App
