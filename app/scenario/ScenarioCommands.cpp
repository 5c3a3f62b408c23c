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
    _usages[name] = std::move(usage);
    _parsers[std::move(name)] = std::move(parser);
}

ScenarioStep ScenarioCommands::Parse(const ScenarioLine& line, ScenarioParseState& state) const {
    const auto found = _parsers.find(line.words.front());
    if (found == _parsers.end()) {
        std::vector<std::string> names;
        for (const auto& [name, parser] : _parsers) names.push_back(name);
        throw ScenarioError(line.file, line.number,
                            "unknown command '" + line.words.front() + "'" +
                                DidYouMean(line.words.front(), names));
    }
    ScenarioArgs args(line);
    ScenarioStep step{line.file, line.number, found->second(args, state)};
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
