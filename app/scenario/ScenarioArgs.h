#pragma once
// Typed reading of one command's arguments; every fault names the line.

#include <optional>
#include <string>

#include "app/scenario/ScenarioLexer.h"

namespace Zelvane::App {

class ScenarioArgs {
public:
    explicit ScenarioArgs(const ScenarioLine& line) : _line(line) {}

    const std::string& command() const { return _line.words.front(); }
    bool AtEnd() const { return _next >= _line.words.size(); }
    // The next word without taking it, or empty at the end.
    std::string Peek() const { return AtEnd() ? std::string{} : _line.words[_next]; }

    std::string Word(const char* what);
    float Number(const char* what);
    float NonNegative(const char* what);
    int Count(const char* what);
    std::optional<int> OptionalCount(const char* what);
    void End();

    [[noreturn]] void Fail(const std::string& message) const;

private:
    const ScenarioLine& _line;
    std::size_t _next = 1;
};

} // namespace Zelvane::App
