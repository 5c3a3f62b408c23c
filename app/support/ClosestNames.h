#pragma once
// "Did you mean ...": the known names nearest to a misspelt one.

#include <string>
#include <vector>

namespace Zelvane::App {

// The names of `known` within a few typing slips of `word` (letters swapped,
// missing, extra or wrong, case aside), nearest first; none when nothing is close.
std::vector<std::string> ClosestNames(const std::string& word, const std::vector<std::string>& known);

// ", did you mean 'a' or 'b'?" for the closest names, or nothing.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& known);

} // namespace Zelvane::App
