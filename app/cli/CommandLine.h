#pragma once
// Options of the zelvane command: flags with values and positional words.

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelvane::App {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandLine {
public:
    // `valued` flags take the next word; `switches` stand alone. Unknown flags fail.
    CommandLine(const std::vector<std::string>& words, const std::set<std::string>& valued,
                const std::set<std::string>& switches);

    const std::vector<std::string>& positional() const { return _positional; }
    bool Has(const std::string& flag) const { return _switches.contains(flag) || _values.contains(flag); }
    std::optional<std::string> Value(const std::string& flag) const;

private:
    std::vector<std::string> _positional;
    std::set<std::string> _switches;
    std::map<std::string, std::string> _values;
};

} // namespace Zelvane::App
