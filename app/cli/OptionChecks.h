#pragma once
// Checks of option values, worded for the one-line usage error
// ("--fov: needs a positive number, got 'wide'").

namespace CLI {
class Validator;
}

namespace Zelvane::App {

// A whole number from `low` to `high`.
CLI::Validator WholeNumberIn(int low, int high);
// A number above zero.
CLI::Validator PositiveNumber();

} // namespace Zelvane::App
