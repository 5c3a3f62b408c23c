/*
 * Reads a command's words from left to right through one cursor, which starts just after the
 * command name. The typed readers take their text through Word, so each word is consumed once and
 * a missing, malformed or leftover argument ends in Fail, which throws with file and line.
 */
#include "app/scenario/ScenarioArgs.h"

#include <charconv>
#include <cmath>

#include "app/scenario/ScenarioError.h"

namespace Zelvane::App {

void ScenarioArgs::Fail(const std::string& message) const {
    throw ScenarioError(_line.file, _line.number, command() + ": " + message);
}

std::string ScenarioArgs::Word(const char* what) {
    if (AtEnd()) Fail(std::string("missing ") + what);
    return _line.words[_next++];
}

float ScenarioArgs::Number(const char* what) {
    const std::string text = Word(what);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12abc". It also reads "inf" and "nan", which isfinite turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        Fail(std::string(what) + " must be a number, not '" + text + "'");
    return value;
}

float ScenarioArgs::NonNegative(const char* what) {
    const float value = Number(what);
    if (value < 0) Fail(std::string(what) + " must not be negative");
    return value;
}

int ScenarioArgs::Count(const char* what) {
    const std::string text = Word(what);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow arrives as an error, "2.5" stops at the point, and "-1" parses, so it needs its own
    // test.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        Fail(std::string(what) + " must be a whole number of 0 or more, not '" + text + "'");
    return value;
}

std::optional<int> ScenarioArgs::OptionalCount(const char* what) {
    if (AtEnd()) return std::nullopt;
    return Count(what);
}

void ScenarioArgs::End() {
    if (!AtEnd()) Fail("unexpected '" + _line.words[_next] + "'");
}

} // namespace Zelvane::App
