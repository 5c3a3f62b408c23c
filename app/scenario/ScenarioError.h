#pragma once
// A fault in a scenario file, reported as FILE:LINE: message (FILE: message for the whole file).

#include <stdexcept>
#include <string>

namespace Zelvane::App {

class ScenarioError : public std::runtime_error {
public:
    // A line of 0 is the whole file.
    ScenarioError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                             message) {}
};

} // namespace Zelvane::App
