#pragma once
// Splits one scenario line into words: spaces and tabs separate, double quotes
// group (with \" and \\ inside), and an unquoted # starts a comment.

#include <string>
#include <string_view>
#include <vector>

namespace Zelvane::App {

struct ScenarioLine {
    std::string file;
    int number = 0;
    std::vector<std::string> words;
};

// Throws ScenarioError for an unclosed quote or a bad escape.
std::vector<std::string> SplitScenarioWords(std::string_view text, const std::string& file, int lineNumber);

// Every command line of a scenario text, with its number; blank and comment lines dropped.
std::vector<ScenarioLine> ReadScenarioLines(std::string_view text, const std::string& file);

} // namespace Zelvane::App
