#pragma once
// A fault in a scenario file, reported as FILE:LINE: message.

#include <stdexcept>
#include <string>

namespace Zelvane::App {

class ScenarioError : public std::runtime_error {
public:
    ScenarioError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};

} // namespace Zelvane::App
