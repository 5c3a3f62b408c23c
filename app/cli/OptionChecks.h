#pragma once
// Checks of option values, worded for the one-line usage error
// ("--fov: needs a positive number, got 'wide'").

#include <string>

namespace CLI {
class Validator;
}

namespace Zelvane::App {

// A whole number from `low` to `high`.
CLI::Validator WholeNumberIn(int low, int high);
// A number above zero.
CLI::Validator PositiveNumber();
// A quarter turn in degrees: 0, 90, 180 or 270.
CLI::Validator QuarterTurn();
// A file name ending in `extension` (".mp4").
CLI::Validator FileEnding(const std::string& extension);

} // namespace Zelvane::App
