/*
 * Builds CLI11 validators that test an option's raw text against a rule. By CLI11's convention an
 * empty string returned from a check accepts the value and any other string is the error message.
 * Limits and endings are captured by value, because the validators outlive the calls that make
 * them.
 */
#include "app/cli/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <string>

#include <CLI/CLI.hpp>

namespace Zelvane::App {

CLI::Validator WholeNumberIn(int low, int high) {
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, failure] = std::from_chars(text.data(), end, value);
            // Requiring stop == end refuses trailing text: '12x' parses as 12 but stops at the x.
            // A number too large for int sets a failure code.
            if (failure == std::errc() && stop == end && value >= low && value <= high) return {};
            return "needs a whole number from " + range + ", got '" + text + "'";
        },
        "", "WholeNumberIn");
}

CLI::Validator PositiveNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            try {
                std::size_t used = 0;
                const double value = std::stod(text, &used);
                // stod reads '1.5x' as 1.5 with used at 3 of 4 characters, and it accepts 'inf'
                // and 'nan', so both need their own test. Text without a number, or out of range,
                // throws and ends at the message below.
                if (used == text.size() && std::isfinite(value) && value > 0) return {};
            } catch (const std::exception&) {
            }
            return "needs a positive number, got '" + text + "'";
        },
        "", "PositiveNumber");
}

CLI::Validator QuarterTurn() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text == "0" || text == "90" || text == "180" || text == "270") return {};
            return "needs 0, 90, 180 or 270 (degrees clockwise), got '" + text + "'";
        },
        "", "QuarterTurn");
}

CLI::Validator FileEnding(const std::string& extension) {
    return CLI::Validator(
        [extension](std::string& text) -> std::string {
            // Strictly longer, so '.mp4' alone is refused while 'a.mp4' passes; upper and lower
            // case differ.
            if (text.size() > extension.size() && text.ends_with(extension)) return {};
            return "needs a file name ending in " + extension + ", got '" + text + "'";
        },
        "", "FileEnding");
}

} // namespace Zelvane::App
