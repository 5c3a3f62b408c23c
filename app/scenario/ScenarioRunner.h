#pragma once
// Reads a whole scenario (every line checked before the first frame), then runs it.

#include <string>
#include <vector>

#include "app/scenario/ScenarioCommands.h"

namespace Zelvane::App {

class ScenarioRunner {
public:
    // Throws ScenarioError for the first bad line.
    static std::vector<ScenarioStep> Parse(const std::string& text, const std::string& file,
                                           const ScenarioParseState& initial,
                                           const ScenarioCommands& commands = ScenarioCommands::Standard());
    static std::vector<ScenarioStep> ParseFile(const std::string& path, const ScenarioParseState& initial);

    // Throws ScenarioError for a run-time fault (a name that only exists while running).
    // Stops early, without fault, once the app quits.
    static void Run(const std::vector<ScenarioStep>& steps, AppSession& session);
};

} // namespace Zelvane::App
